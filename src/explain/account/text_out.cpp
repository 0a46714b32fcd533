/*
 * Sends text to a stream through a buffer, to a string, or nowhere, with an optional capture of
 * the same text alongside. The first stream failure is remembered and stops all later writing to
 * the stream, so a caller can check once at the end. The two free functions escape text and write
 * it through the same operators.
 */
#include "explain/account/text_out.h"

#include <cerrno>

TextOut::TextOut(std::FILE* stream) : stream_(stream), buffer_(new char[capacity]) {}

TextOut::TextOut(std::string& text) : text_(&text) {}

TextOut::TextOut() = default;

// A failure here can't be reported; call flush first to learn of it.
TextOut::~TextOut() { flush(); }

TextOut& TextOut::fixed2(double value) {
    char digits[64];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2).ptr;
    return *this << std::string_view(digits, static_cast<std::size_t>(end - digits));
}

void TextOut::startCapture() {
    captured_.clear();
    capturing_ = true;
}

std::string_view TextOut::endCapture() {
    capturing_ = false;
    return captured_;
}

std::string TextOut::takeCapture() {
    capturing_ = false;
    return std::move(captured_);
}

bool TextOut::flush() {
    drain();
    if (stream_ != nullptr && !failed() && std::fflush(stream_) != 0) noteFailure();
    return !failed();
}

void TextOut::drain() {
    if (used_ > 0) writeThrough(std::string_view(buffer_.get(), used_));
    // Reset even after a failure, so the buffer has room again and its text is dropped.
    used_ = 0;
}

void TextOut::writeThrough(std::string_view text) {
    if (!failed() && std::fwrite(text.data(), 1, text.size(), stream_) != text.size()) noteFailure();
}

// A stream that fails without saying why still counts as failed.
void TextOut::noteFailure() { error_ = errno != 0 ? errno : EIO; }

void writeQuoted(TextOut& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    out << '"';
    for (const char c : text) {
        // A plain char may be signed, and a negative one would index outside hex.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            out << "\\n";
        } else if (c == '\\' || c == '"') {
            out << '\\' << c;
        } else if (byte < 0x20 || byte >= 0x7f) {
            const char escape[4] = {'\\', 'x', hex[byte >> 4], hex[byte & 15]};
            out << std::string_view(escape, 4);
        } else {
            out << c;
        }
    }
    out << '"';
}

void writeHtmlEscaped(TextOut& out, std::string_view text) {
    // The start of the run not yet written, so ordinary characters go out in whole stretches.
    std::size_t plain = 0;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        if (c != '&' && c != '<' && c != '>' && c != '"') continue;
        out << text.substr(plain, k - plain);
        out << (c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : "&quot;");
        plain = k + 1;
    }
    out << text.substr(plain);
}
