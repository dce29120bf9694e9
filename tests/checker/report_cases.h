#pragma once
// Whole-report tests of the section readers: area text in, the run's exact report out.

#include "../support/built_in_constants.h"
#include "checker/check_area.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq {

// The whole report of a run whose messages are `body`.
inline std::string Report(const std::string &body)
{
    return "Area Syntax Checker v2.0       ZQMUD v2.0\n" + body + "Finished.\n";
}

inline std::string Repeat(const std::string &text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

struct ReportCase {
    const char *name;
    std::string area;
    std::string expected;  // the report between the banner and "Finished.\n"
};

inline void ExpectReports(const std::vector<ReportCase> &cases)
{
    for (const ReportCase &c : cases) {
        SCOPED_TRACE(c.name);
        const CheckResult plain = Check_area_text(c.area, Built_in_constants());
        EXPECT_EQ(plain.report, Report(c.expected));
        // Recording a reading map changes nothing of what the run reports.
        ReadingMap map;
        const CheckResult mapped = Check_area_text(c.area, Built_in_constants(), nullptr, &map);
        EXPECT_EQ(mapped.report, plain.report);
        EXPECT_EQ(mapped.findings, plain.findings);
    }
}

}  // namespace zq
