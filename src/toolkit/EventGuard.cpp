/*
 * Routes an error caught by Guard to the application's error box, or to standard error when there
 * is no application object or showing the box throws.
 */
#include "EventGuard.h"

#include "Application.h"
#include "Exceptions.h"

#include <cstdio>

const char* const kUnknownErrorMessage = "予期しないエラーが発生しました";

void HandleEventError(const std::exception_ptr& error) noexcept {
    try {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            // Rethrown to the outer handlers, which print it; an exception leaving this noexcept
            // function would terminate the process.
            if (!Application)
                throw;
            Application->ShowException(e);
        } catch (...) {
            const Exception unknown(kUnknownErrorMessage);
            if (!Application)
                throw unknown;
            Application->ShowException(unknown);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quib: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "quib: %s\n", kUnknownErrorMessage);
    }
}
