#pragma once

#include <sys/types.h>

#include <string>

namespace testing_support {

// A private Xvfb (24-bit, so GLX is there) for one test, so that windows of
// tests running at the same time never overlap on one screen. Stopped when
// the object goes.
class PrivateXServer {
public:
    PrivateXServer();
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    bool started() const { return !display_.empty(); }
    // ":N"
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace testing_support
