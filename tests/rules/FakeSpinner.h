#pragma once
// A spinner as a face's component behaves, without a GUI: a box's text, the value rules, and a
// change request that runs its handler before it takes the value.
#include "DateDialog.h"
#include "Spinner.h"

#include <functional>
#include <string>

class FakeSpinner : public TDialogSpinner {
public:
    FakeSpinner(int min, int max, int position, bool thousands = true) {
        Value.Thousands = thousands;
        Value.Min = static_cast<std::int16_t>(min);
        Value.Max = static_cast<std::int16_t>(max);
        Value.Take(position);
        Box = Value.Format(position, ",");
    }

    int Position() override { return Value.Read(Box, ","); }
    void SetPosition(int value) override {
        if (value == Position())
            return;
        Request(value);
    }
    // An arrow press: an error from the handler is the caller's to show, and the step is taken.
    void Arrow(int delta) {
        const int proposed = Position() + delta;
        try {
            if (Handler)
                Handler(proposed);
        } catch (...) {
            Take(proposed);
            throw;
        }
        Take(proposed);
    }
    int Min() const override { return Value.Min; }
    int Max() const override { return Value.Max; }
    void SetMax(int value) override { Value.Max = static_cast<std::int16_t>(value); }
    std::string Text() override { return Box; }
    // A new string moved in: GCC 12 at -O3 warns falsely (-Wrestrict) of assigning a string_view.
    void SetText(std::string_view text) override { Box = std::string(text); }
    void CommitComposition() override { ++Commits; }

    std::function<void(int)> Handler;
    int Commits = 0;

private:
    void Request(int proposed) {
        if (Handler)
            Handler(proposed);
        Take(proposed);
    }
    void Take(int proposed) { Box = Value.Format(Value.Take(proposed), ","); }

    TSpinnerValue Value;
    std::string Box;
};
