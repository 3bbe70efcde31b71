#pragma once
// Answering the merge review that Merge Database opens once the merged file is read.

#include "modal_dialog.h"
#include "window/merge/merge_review_dialog.h"

#include <QPushButton>

namespace kiv::test {

// Presses `button` of the next merge review as soon as it shows: "btnOK" merges the ticked games (all of
// them unless `before` unticks some), "btnCancel" merges nothing.
inline void answerMergeReview(const char* button, std::function<void(MergeReviewDialog*)> before = {}) {
    whenModal<MergeReviewDialog>([button, before](MergeReviewDialog* review) {
        if (before) {
            before(review);
        }
        review->findChild<QPushButton*>(QLatin1String(button))->click();
    });
}

} // namespace kiv::test
