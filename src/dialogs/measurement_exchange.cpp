/*
 * Moves one measurement between a dialog field and a twips value, and checks its range as a
 * separate second step. Both functions take their direction from the exchange object and report a
 * refusal by failing it, so a caller has to test Failed between calls.
 */
#include "dialogs/measurement_exchange.h"

#include "dialogs/measurement_units.h"
#include "platform/data_exchange.h"
#include "platform/message_box.h"
#include "platform/strings.h"

#include <QLineEdit>

namespace {

constexpr int kFieldLength = 64;
constexpr int kShownDecimals = 2;

}  // namespace

void DDX_Measurement(CDataExchange &dx, int controlId, int &twips, int currentUnit)
{
    QLineEdit *field = dx.PrepareEditCtrl(controlId);
    if (field == nullptr)
        return;
    if (!dx.m_bSaveAndValidate) {
        if (twips != kEmptyMeasurement)
            field->setText(MeasurementToText(twips, kShownDecimals, currentUnit));
        return;
    }
    // Characters past the 64th are ignored rather than refused.
    const QString text = field->text().left(kFieldLength);
    if (text.isEmpty()) {
        twips = kEmptyMeasurement;
        return;
    }
    // Parsing into a local keeps `twips` unchanged when the text is refused. With inches current,
    // 1.234 reads as 1777 twips, is shown as 1.23 and is therefore stored as 1771.
    int typed = 0;
    if (!MeasurementFromText(text, typed, currentUnit)) {
        zq::AfxMessageBox(IDS_INVALID_MEASUREMENT, MB_ICONINFORMATION);
        dx.Fail();
        return;
    }
    // The stored value is exactly what the field can show.
    MeasurementFromText(MeasurementToText(typed, kShownDecimals, currentUnit), twips, currentUnit);
}

void DDV_MeasurementRange(CDataExchange &dx, int twips, int lowest, int highest, int currentUnit)
{
    if (!dx.m_bSaveAndValidate || (twips >= lowest && twips <= highest))
        return;
    QString text = zq::FormatString1(IDS_MEASUREMENT_RANGE,
                                     MeasurementToText(lowest, kShownDecimals, currentUnit));
    text.replace(QLatin1String("%2"), MeasurementToText(highest, kShownDecimals, currentUnit));
    zq::AfxMessageBox(text, MB_ICONEXCLAMATION, IDS_MEASUREMENT_RANGE);
    dx.Fail();
}
