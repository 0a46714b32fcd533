#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

// Text written to a stream through one large buffer, numbers formatted with
// std::to_chars: an account of a large build runs to millions of lines, and
// per-line stream formatting would cost more than the build itself.
class TextOut {
public:
    // Writes to `stream`, which stays open and owned by the caller.
    explicit TextOut(std::FILE* stream);
    // Appends to `text`, which outlives the writer, with no buffer between:
    // pictures and pages made in memory.
    explicit TextOut(std::string& text);
    // Keeps nothing but what is captured: the page's frames made without the
    // account, which would be written only to be dropped.
    TextOut();
    ~TextOut();
    TextOut(const TextOut&) = delete;
    TextOut& operator=(const TextOut&) = delete;

    TextOut& operator<<(std::string_view text) {
        if (text_ != nullptr) {
            text_->append(text);
        } else if (stream_ == nullptr) {
            // written nowhere
        } else if (text.size() <= capacity - used_) {
            text.copy(buffer_.get() + used_, text.size());
            used_ += text.size();
        } else {
            drain();
            if (text.size() > capacity) {
                writeThrough(text);
            } else {
                text.copy(buffer_.get(), text.size());
                used_ = text.size();
            }
        }
        if (capturing_) captured_.append(text);
        return *this;
    }
    TextOut& operator<<(char c) { return *this << std::string_view(&c, 1); }
    TextOut& operator<<(int32_t value) { return number(value); }
    TextOut& operator<<(int64_t value) { return number(value); }
    TextOut& operator<<(std::size_t value) { return number(value); }
    // The shortest decimal that reads back as the same float.
    TextOut& operator<<(float value) { return number(value); }
    TextOut& operator<<(double value) { return number(value); }
    // Fixed with two decimals: picture coordinates.
    TextOut& fixed2(double value);

    // Everything written from startCapture to takeCapture is also kept, for
    // a join's part of the account beside its picture.
    void startCapture();
    bool capturing() const { return capturing_; }
    std::string takeCapture();
    // The same without a copy: valid until the next write or startCapture.
    std::string_view endCapture();

    // Hands the buffer to the stream; false when a write has failed.
    bool flush();
    bool failed() const { return error_ != 0; }
    // The errno of the write that failed; 0 while none has.
    int error() const { return error_; }

private:
    static constexpr std::size_t capacity = std::size_t{1} << 20;

    template <typename T>
    TextOut& number(T value) {
        char digits[32];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        return *this << std::string_view(digits, static_cast<std::size_t>(end - digits));
    }
    void drain();  // hands the buffer to the stream
    void writeThrough(std::string_view text);
    void noteFailure();

    std::FILE* stream_ = nullptr;
    std::string* text_ = nullptr;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    int error_ = 0;
    bool capturing_ = false;
    std::string captured_;
};

// The text as a double-quoted C string: \n, \\, \" and \xHH for any other
// byte outside printable ASCII, so it reads back unambiguously.
void writeQuoted(TextOut& out, std::string_view text);

// The text with &, <, > and " written as HTML's character references.
void writeHtmlEscaped(TextOut& out, std::string_view text);
