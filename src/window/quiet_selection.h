#pragma once

namespace kiv {

// Blocks the selection reactions of the window's lists while the program changes their rows or
// selection itself.
class QuietSelection {
public:
    explicit QuietSelection(bool& reactions) : reactions_(reactions), before_(reactions) { reactions_ = false; }
    ~QuietSelection() { reactions_ = before_; }
    QuietSelection(const QuietSelection&) = delete;
    QuietSelection& operator=(const QuietSelection&) = delete;

private:
    bool& reactions_;
    bool before_;
};

} // namespace kiv
