/*
 * Checks the conversion between twips and measurement texts, first in the plain functions, then in
 * a single exchanged field and at last in the margins dialog. The fixtures build on Units, whose
 * suite setup fixes the decimal point and loads the abbreviations the texts need. Saving a field
 * parses its text, stores the value that the rounded display stands for and then checks the range;
 * loading goes the other way and checks no range. Message boxes are caught by a script, so a
 * refusal can be read as a recorded message.
 */
#include "../platform/test_application.h"
#include "dialogs/margins_dialog.h"
#include "dialogs/measurement_exchange.h"
#include "dialogs/measurement_units.h"
#include "platform/data_exchange.h"
#include "platform/message_box.h"
#include "platform/modal_dialog.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <clocale>
#include <ostream>

namespace {

// The four units that can be chosen, as rows of the unit table; rows 4 to 6 are further spellings
// of inches.
constexpr int kInches = 0;
constexpr int kCentimetres = 1;
constexpr int kPoints = 2;
constexpr int kPicas = 3;

// The decimal separator follows the C locale; these cases are written with a point.
class Units : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        EnsureApplication();
        // After EnsureApplication, because creating a QApplication on Unix sets the locale from
        // the environment and would undo this.
        std::setlocale(LC_NUMERIC, "C");
        LoadUnitNames();
    }
};

TEST_F(Units, TableRowsAndAbbreviationsFromTheStrings)
{
    struct Row {
        int twips, small, medium, large, move, stringId;
        bool blank;
        const char *abbreviation;
    };
    // A centimetre is 568 twips here, so 2.54 cm comes to 1443 twips and not to the 1440 of an
    // inch. The last three rows repeat the inch sizes under other abbreviations.
    const Row expected[kUnitCount] = {{1440, 180, 720, 1440, 90, 169, false, "\""},
                                      {568, 142, 284, 568, 142, 173, true, "cm"},
                                      {20, 120, 720, 720, 100, 174, true, "pt"},
                                      {240, 240, 1440, 1440, 120, 175, true, "pi"},
                                      {1440, 180, 720, 1440, 90, 170, false, "in"},
                                      {1440, 180, 720, 1440, 90, 171, false, "inch"},
                                      {1440, 180, 720, 1440, 90, 172, false, "inches"}};
    for (int index = 0; index < kUnitCount; ++index) {
        SCOPED_TRACE(index);
        const MeasurementUnit &unit = MeasurementUnits()[std::size_t(index)];
        const Row &row = expected[index];
        EXPECT_EQ(unit.twipsPerUnit, row.twips);
        EXPECT_EQ(unit.smallDivision, row.small);
        EXPECT_EQ(unit.mediumDivision, row.medium);
        EXPECT_EQ(unit.largeDivision, row.large);
        EXPECT_EQ(unit.minimumMove, row.move);
        EXPECT_EQ(unit.abbreviationId, row.stringId);
        EXPECT_EQ(unit.spaceBeforeAbbreviation, row.blank);
        EXPECT_EQ(unit.abbreviation, QString::fromUtf8(row.abbreviation));
    }
}

TEST_F(Units, AnIndexOutsideTheChoicesReadsNoRowOutsideTheTable)
{
    // 4 and 6 are rows of the table but not choices, so they are replaced just like -1 and 1000.
    for (int index : {-1, 4, 6, 7, 1000}) {
        const int valid = ValidUnitIndex(index);
        EXPECT_TRUE(valid == kInches || valid == kCentimetres) << index;
        // Compares addresses, so a copy of the row or another row with equal sizes would not pass.
        EXPECT_EQ(&CurrentUnit(index), &MeasurementUnits()[std::size_t(valid)]) << index;
    }
    EXPECT_EQ(ValidUnitIndex(kPicas), kPicas);
}

struct ToTextCase {
    int unit;
    int twips;
    const char *text;
};

// GoogleTest finds this through the argument's namespace and names the case with it in place of a
// dump of the struct's bytes.
void PrintTo(const ToTextCase &c, std::ostream *out)
{
    *out << "unit " << c.unit << ", " << c.twips << " twips";
}

class UnitsToText : public Units, public testing::WithParamInterface<ToTextCase> { };

TEST_P(UnitsToText, WritesTwoDecimalsWhereTheValueNeedsThem)
{
    EXPECT_EQ(MeasurementToText(GetParam().twips, 2, GetParam().unit),
              QString::fromUtf8(GetParam().text));
}

// 31680 twips is 22 * 1440, the margin limit. INT_MIN is -2147483648, whose positive value does
// not fit an int, and at 20 twips to the point it must still give -107374182.4.
INSTANTIATE_TEST_SUITE_P(
    Table, UnitsToText,
    testing::Values(ToTextCase{kInches, 1440, "1\""}, ToTextCase{kInches, 720, "0.5\""},
                    ToTextCase{kInches, 100, "0.07\""}, ToTextCase{kInches, -720, "-0.5\""},
                    // The rest beyond the second decimal raises it: it stays shown.
                    ToTextCase{kInches, 724, "0.50\""}, ToTextCase{kInches, 1000, "0.7\""},
                    ToTextCase{kInches, 0, "0\""}, ToTextCase{kInches, 31680, "22\""},
                    ToTextCase{kInches, -31680, "-22\""}, ToTextCase{kCentimetres, 568, "1 cm"},
                    ToTextCase{kCentimetres, 284, "0.5 cm"},
                    ToTextCase{kCentimetres, 1440, "2.54 cm"},
                    ToTextCase{kCentimetres, 1, "0.00 cm"}, ToTextCase{kPoints, 1440, "72 pt"},
                    ToTextCase{kPicas, 1440, "6 pi"},
                    // No overflow at the ends of the range.
                    ToTextCase{kPoints, INT_MIN, "-107374182.4 pt"},
                    ToTextCase{kPoints, INT_MAX, "107374182.35 pt"}));

struct FromTextCase {
    const char *text;
    bool read;
    int twips;
};

// The quotes make the empty text and a trailing blank visible in the output.
void PrintTo(const FromTextCase &c, std::ostream *out)
{
    *out << '"' << c.text << '"';
}

class UnitsFromText : public Units, public testing::WithParamInterface<FromTextCase> { };

TEST_P(UnitsFromText, ReadsWithInchesCurrent)
{
    // A start value that no case yields, so a refused text that still wrote to the output is
    // noticed.
    int twips = -12345;
    EXPECT_EQ(MeasurementFromText(QString::fromUtf8(GetParam().text), twips, kInches),
              GetParam().read);
    EXPECT_EQ(twips, GetParam().read ? GetParam().twips : -12345);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnitsFromText,
    testing::Values(FromTextCase{"1.5", true, 2160}, FromTextCase{"0.07", true, 101},
                    FromTextCase{"2.54cm", true, 1443}, FromTextCase{"1 cm", true, 568},
                    FromTextCase{"1CM", true, 568}, FromTextCase{"72pt", true, 1440},
                    FromTextCase{"6 pi", true, 1440}, FromTextCase{"1 inch", true, 1440},
                    FromTextCase{"2 inches", true, 2880}, FromTextCase{"1in", true, 1440},
                    FromTextCase{"1\"", true, 1440}, FromTextCase{"-1", true, -1440},
                    FromTextCase{"-0.5 cm", true, -284}, FromTextCase{"  3", true, 4320},
                    // A lone abbreviation reads as nothing in that unit.
                    FromTextCase{"cm", true, 0}, FromTextCase{"1 ft", false, 0},
                    FromTextCase{"2 cm ", false, 0}, FromTextCase{"1 cmx", false, 0},
                    FromTextCase{"", false, 0}, FromTextCase{"abc", false, 0},
                    // Beyond 32 bits, and what is no number at all, is refused.
                    FromTextCase{"1e30", false, 0}, FromTextCase{"-1e30", false, 0},
                    FromTextCase{"nan", false, 0}, FromTextCase{"inf", false, 0}));

TEST_F(Units, ATextWithoutAbbreviationIsInTheCurrentUnit)
{
    int twips = 0;
    ASSERT_TRUE(MeasurementFromText(QStringLiteral("1"), twips, kCentimetres));
    EXPECT_EQ(twips, 568);
    ASSERT_TRUE(MeasurementFromText(QStringLiteral("1"), twips, kPicas));
    EXPECT_EQ(twips, 240);
    // An abbreviation in the text wins over the current unit: 1" stays 1440 though points are
    // current.
    ASSERT_TRUE(MeasurementFromText(QStringLiteral("1\""), twips, kPoints));
    EXPECT_EQ(twips, 1440);
}

// A dialog with one measurement field, exchanged the way the program's dialogs do it.
class MeasurementField : public Units {
protected:
    MeasurementField()
    {
        // The exchange is given the dialog and an ID, so the field must carry the object name made
        // from that ID. m_dialog owns the field.
        m_field = new QLineEdit(&m_dialog);
        m_field->setObjectName(ControlName(kField));
    }

    // Saves the field into `twips`; returns whether the exchange went through.
    bool Save(const QString &text, int &twips, int unit = kInches)
    {
        m_field->setText(text);
        CDataExchange dx(&m_dialog, true);
        DDX_Measurement(dx, kField, twips, unit);
        // The range is checked only once the text was read, so a bad text gives one message and
        // not two.
        if (!dx.Failed())
            DDV_MeasurementRange(dx, twips, -kMarginLimit, kMarginLimit, unit);
        return !dx.Failed();
    }

    static constexpr int kField = 1016;
    QWidget m_dialog;
    QLineEdit *m_field;
    // Takes the message boxes the exchange would otherwise open, which would wait for a user.
    zq::ScopedMessageBoxScript m_boxes;
};

TEST_F(MeasurementField, SavingStoresWhatTheFieldCanShow)
{
    int twips = 0;
    ASSERT_TRUE(Save(QStringLiteral("0.694"), twips));
    // 0.694" is 999 twips, shown as 0.7": the value kept is the one shown.
    EXPECT_EQ(twips, 1008);
    // 1 cm is 568 twips, which inches show as 0.4".
    ASSERT_TRUE(Save(QStringLiteral("1 cm"), twips));
    // 0.4 * 1440 is 576: the value comes from the displayed text, not from the 568 twips that were
    // typed.
    EXPECT_EQ(twips, 576);
    ASSERT_TRUE(Save(QStringLiteral("1 cm"), twips, kCentimetres));
    EXPECT_EQ(twips, 568);
    EXPECT_TRUE(m_boxes.Script().Messages().empty());
}

TEST_F(MeasurementField, EmptyFieldIsEmptyValueAndFailsTheRange)
{
    int twips = 0;
    m_field->setText(QString());
    CDataExchange dx(&m_dialog, true);
    DDX_Measurement(dx, kField, twips, kInches);
    EXPECT_FALSE(dx.Failed());
    EXPECT_EQ(twips, kEmptyMeasurement);
    // Save adds the range check, and the empty value lies outside the margins' range; the exchange
    // alone accepted it above.
    EXPECT_FALSE(Save(QString(), twips));
    ASSERT_EQ(m_boxes.Script().Messages().size(), 1u);
    EXPECT_EQ(m_boxes.Script().Messages()[0].text,
              QStringLiteral("The measurement must be between -22\" and 22\"."));
}

TEST_F(MeasurementField, RefusedTextsGiveTheirMessages)
{
    struct Refusal {
        const char *text;
        int unit;
        const char *message;
        unsigned icon;
    };
    // 23 inches is 33120 twips, beyond 31680. -60 cm is -34080, and the limit in that unit is
    // 31680 / 568, shown as 55.77.
    const Refusal cases[] = {
        {"1 ft", kInches, "This is not a valid measurement.", MB_ICONINFORMATION},
        {"two", kInches, "This is not a valid measurement.", MB_ICONINFORMATION},
        {"23", kInches, "The measurement must be between -22\" and 22\".", MB_ICONEXCLAMATION},
        {"-60", kCentimetres, "The measurement must be between -55.77 cm and 55.77 cm.",
         MB_ICONEXCLAMATION},
    };
    for (const Refusal &refusal : cases) {
        // A script for each case keeps the count at one; while it lives, the messages go to it and
        // not to m_boxes.
        zq::ScopedMessageBoxScript boxes;
        int twips = 77;
        EXPECT_FALSE(Save(QString::fromUtf8(refusal.text), twips, refusal.unit)) << refusal.text;
        ASSERT_EQ(boxes.Script().Messages().size(), 1u) << refusal.text;
        EXPECT_EQ(boxes.Script().Messages()[0].text, QString::fromUtf8(refusal.message));
        EXPECT_EQ(boxes.Script().Messages()[0].type & MB_ICONMASK, refusal.icon);
    }
}

TEST_F(MeasurementField, LoadingShowsTheValueAndLeavesAnEmptyValueAlone)
{
    m_field->setText(QStringLiteral("kept"));
    // The empty value stands for no measurement, so loading leaves the text in place instead of
    // writing a number.
    int empty = kEmptyMeasurement;
    CDataExchange load(&m_dialog, false);
    DDX_Measurement(load, kField, empty, kInches);
    EXPECT_EQ(m_field->text(), QStringLiteral("kept"));
    int twips = 1080;
    // 1080 / 568 is 1.901, and the second decimal stays although it is 0.
    DDX_Measurement(load, kField, twips, kCentimetres);
    EXPECT_EQ(m_field->text(), QStringLiteral("1.90 cm"));
    // Loading never checks ranges.
    DDV_MeasurementRange(load, kEmptyMeasurement, -kMarginLimit, kMarginLimit, kInches);
    EXPECT_FALSE(load.Failed());
}

class MarginsDialog : public Units {
protected:
    static QLineEdit *Field(CMarginsDialog &dialog, int id)
    {
        return dialog.findChild<QLineEdit *>(ControlName(id));
    }
};

TEST_F(MarginsDialog, ShowsTheFourMarginsAndReadsThemBack)
{
    CMarginsDialog dialog(kInches);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Page Setup"));
    EXPECT_EQ(dialog.m_nTopMargin + dialog.m_nBottomMargin + dialog.m_nLeftMargin
                  + dialog.m_nRightMargin,
              0);
    dialog.m_nTopMargin = 1440;
    dialog.m_nBottomMargin = 720;
    dialog.m_nLeftMargin = 1800;
    dialog.m_nRightMargin = -100;
    zq::ScopedModalDialogScript script;
    // Runs inside DoModal with the fields already loaded. The cast holds because this script is
    // queued for the one CMarginsDialog opened below.
    script.Script().Queue([](QDialog &shown) {
        auto &margins = static_cast<CMarginsDialog &>(shown);
        EXPECT_EQ(Field(margins, IDC_BOX_TOP)->text(), QStringLiteral("1\""));
        EXPECT_EQ(Field(margins, IDC_BOX_BOTTOM)->text(), QStringLiteral("0.5\""));
        EXPECT_EQ(Field(margins, IDC_BOX_LEFT)->text(), QStringLiteral("1.25\""));
        EXPECT_EQ(Field(margins, IDC_BOX_RIGHT)->text(), QStringLiteral("-0.07\""));
        Field(margins, IDC_BOX_TOP)->setText(QStringLiteral("2 cm"));
        Field(margins, IDC_BOX_RIGHT)->setText(QStringLiteral("36pt"));
        // accept() saves the fields first; the result it leaves is what DoModal returns.
        margins.accept();
        return margins.result();
    });
    ASSERT_EQ(dialog.DoModal(), QDialog::Accepted);
    // 2 cm shows as 0.79" in inches.
    EXPECT_EQ(dialog.m_nTopMargin, 1138);
    EXPECT_EQ(dialog.m_nRightMargin, 720);
    EXPECT_EQ(dialog.m_nLeftMargin, 1800);
    EXPECT_EQ(dialog.m_nBottomMargin, 720);
}

TEST_F(MarginsDialog, ARefusedFieldKeepsTheDialogOpenAndStopsTheExchangeThere)
{
    // Fields are exchanged top, right, left, bottom: a bad right margin leaves left alone.
    CMarginsDialog dialog(kInches);
    dialog.UpdateData(false);
    Field(dialog, IDC_BOX_TOP)->setText(QStringLiteral("1"));
    // 22.5 * 1440 is 32400, more than the 31680 allowed.
    Field(dialog, IDC_BOX_RIGHT)->setText(QStringLiteral("22.5"));
    Field(dialog, IDC_BOX_LEFT)->setText(QStringLiteral("3"));
    zq::ScopedMessageBoxScript boxes;
    dialog.accept();
    // Rejected is 0, the result a QDialog starts with: accept() returned without closing it.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.m_nTopMargin, 1440);
    // Left comes after right in the exchange, so the 3 typed there is not stored, while top
    // already was.
    EXPECT_EQ(dialog.m_nLeftMargin, 0);
    ASSERT_EQ(boxes.Script().Messages().size(), 1u);
    EXPECT_EQ(boxes.Script().Messages()[0].text,
              QStringLiteral("The measurement must be between -22\" and 22\"."));
    EXPECT_EQ(dialog.focusWidget(), Field(dialog, IDC_BOX_RIGHT));
    EXPECT_EQ(Field(dialog, IDC_BOX_RIGHT)->selectedText(), QStringLiteral("22.5"));
}

TEST_F(MarginsDialog, RangeEndsAreAcceptedAndHelpTableIsComplete)
{
    CMarginsDialog dialog(kInches);
    // Both ends belong to the range: -22 and 22 in give exactly -31680 and 31680 twips.
    for (int id : {IDC_BOX_TOP, IDC_BOX_RIGHT, IDC_BOX_LEFT, IDC_BOX_BOTTOM})
        Field(dialog, id)
            ->setText(id == IDC_BOX_TOP ? QStringLiteral("-22") : QStringLiteral("22 in"));
    zq::ScopedMessageBoxScript boxes;
    EXPECT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.m_nTopMargin, -kMarginLimit);
    EXPECT_EQ(dialog.m_nBottomMargin, kMarginLimit);
    EXPECT_TRUE(boxes.Script().Messages().empty());
    const std::vector<std::pair<int, int>> help{{1016, 1035}, {1005, 1036}, {1006, 1037},
                                                {1007, 1038}, {1022, 1026}, {0, 0}};
    EXPECT_EQ(dialog.GetHelpIDs(), help);
}

}  // namespace
