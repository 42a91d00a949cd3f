#pragma once
// The guard every event handler runs through: an error leaving a handler goes to the error
// display and the program carries on. No exception ever reaches Qt's event loop.
#include <exception>
#include <utility>

// The error display's text for an error that is no standard exception.
extern const char* const kUnknownErrorMessage;

// Hands the error to the error display, or, without an application object, writes it to
// standard error.
void HandleEventError(const std::exception_ptr& error) noexcept;

template <class F> void Guard(F&& handler) noexcept {
    try {
        std::forward<F>(handler)();
    } catch (...) {
        HandleEventError(std::current_exception());
    }
}
// Wraps a handler for connection to a Qt signal; signal arguments are ignored.
template <class F> auto Guarded(F handler) {
    return [handler = std::move(handler)](auto&&...) noexcept { Guard(handler); };
}
