// Exchange and range check of measurement fields in dialogs, in the current unit.
#pragma once

class CDataExchange;

// Saving: reads the field (empty gives kEmptyMeasurement); text that is no measurement shows
// message 103 and fails the exchange; otherwise `twips` becomes the value as the field shows
// it with two decimals. Loading: shows `twips` with two decimals unless it is
// kEmptyMeasurement, which leaves the field alone.
void DDX_Measurement(CDataExchange &dx, int controlId, int &twips, int currentUnit);
// Saving only: a value outside lowest..highest shows message 119 with both bounds and fails
// the exchange. kEmptyMeasurement is above every bound.
void DDV_MeasurementRange(CDataExchange &dx, int twips, int lowest, int highest, int currentUnit);
