/*
 * Tests FoundText, which sums up a fit outcome in a few words. A lone stretch gives just its
 * verdict, and several stretches each get the file line they start on. A speed other than 1 goes
 * first as "speed x" with four decimals. Fitting and NoMatch outcomes give an empty text, and
 * BadInput gives its error.
 */
#include "lrcplayer/cli/CheckFit.h"

#include <gtest/gtest.h>

namespace {

FitOutcome Outcome(FitStatus status, double speed, std::vector<FitStretch> stretches)
{
    FitOutcome outcome;
    outcome.status = status;
    outcome.fit.speed = speed;
    outcome.fit.stretches = std::move(stretches);
    outcome.fileLines = {5, 6, 7, 8, 9, 10, 12, 13};
    return outcome;
}

TEST(FoundText, SaysWhatTheFitFoundInAFewWords)
{
    // The fourth field is a signed shift in ms: -1498 prints as "-1.498 s" and 2000 as "+2.000 s".
    const FitStretch early{0, 7, 0, -1498, StretchVerdict::Shifted};
    const FitStretch head{0, 3, 0, 0, StretchVerdict::Fits};
    const FitStretch tail{4, 7, 9000, 2000, StretchVerdict::Shifted};
    const FitStretch silent{4, 7, 9000, 0, StretchVerdict::NoVoice};
    EXPECT_EQ(FoundText(Outcome(FitStatus::Fitted, 1.0, {early})), "shifted by -1.498 s");
    EXPECT_EQ(FoundText(Outcome(FitStatus::Fitted, 1.04, {head})), "speed x1.0400; fits");
    EXPECT_EQ(FoundText(Outcome(FitStatus::Fitted, 1.0, {head, tail})), "line 5: fits; line 9: shifted by +2.000 s");
    EXPECT_EQ(FoundText(Outcome(FitStatus::NotSure, 0.96, {head, silent})),
              "speed x0.9600; line 5: fits; line 9: no voice there");
    EXPECT_EQ(FoundText(Outcome(FitStatus::Fitting, 1.0, {head})), "");
    EXPECT_EQ(FoundText(Outcome(FitStatus::NoMatch, 1.0, {early})), "");
    FitOutcome unreadable = Outcome(FitStatus::BadInput, 1.0, {});
    unreadable.error = "cannot decode x.mp3";
    EXPECT_EQ(FoundText(unreadable), "cannot decode x.mp3");
}

}  // namespace
