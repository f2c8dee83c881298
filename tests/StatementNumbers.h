// The statement numbers the procedures report for refused operations, as the tests
// expect them: written down once here, apart from the procedures' own tables, so a
// renumbered procedure fails every suite that names the statement. The C++ tests include
// this file; tests/cli/zortana_test.py reads its `constexpr std::uint32_t` lines.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace zortana::testing::statements {

using Statements = std::vector<std::uint32_t>;

// Single statements that several suites refuse on purpose.
constexpr std::uint32_t kVaciarBt2Visible = 212;    // VACIAR hides BT2
constexpr std::uint32_t kOkCancelBt2Visible = 332;  // OnOpened shows BT2 of button set 1
constexpr std::uint32_t kIconPicture = 446;         // IMAGEN1.PictureFile of icons 1 to 8
constexpr std::uint32_t kNeutralPicture = 448;      // IMAGEN1.PictureFile of the neutral icon

// Stretches of the opening and the event procedures, in the order they run.
inline const Statements kVaciar{195, 196, 197, 198, 199, 200, 201, 202,
                                203, 204, 210, 211, 212, 213, 214};
inline const Statements kPlaceAt{257, 264, 265};
inline const Statements kTitle{268, 272, 273, 274, 275, 276};
inline const Statements kTips{422, 423, 424};
inline const Statements kClearBox{429, 430, 432};
inline const Statements kTickedBox{429, 430, 434};
inline const Statements kTipCheck{438};
inline const Statements kIcon{442, kIconPicture, 451};
inline const Statements kNeutralIcon{442, kNeutralPicture, 451};
inline const Statements kCountdown{457, 462, 463, 464};
inline const Statements kClick1{143, 151};
inline const Statements kClick2{121, 129};
inline const Statements kClick3{99, 107};
inline const Statements kTick{168, 172};
inline const Statements kRedTick{168, 170, 172};
inline const Statements kTimeout{168, 170, 172, 176, 182};

// The Visible and Caption statements of each button set (BUTTON_SET 0 to 6), in the
// standard branch and in the custom-caption branch.
inline const std::array<Statements, 7> kStandardButtons{{
    {327, 328},
    {331, kOkCancelBt2Visible, 333, 334},
    {337, 338, 339, 340, 341, 342},
    {345, 346, 347, 348, 349, 350},
    {353, 354, 355, 356},
    {359, 360, 361, 362},
    {365, 366, 367},
}};
inline const std::array<Statements, 7> kCustomButtons{{
    {376, 377},
    {380, 381, 382, 383},
    {386, 387, 388, 389, 390, 391},
    {394, 395, 396, 397, 398, 399},
    {402, 403, 404, 405},
    {408, 409, 410, 411},
    {414, 415, 416},
}};

}  // namespace zortana::testing::statements
