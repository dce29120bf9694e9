// --format=report: each file's report exactly as the editor shows it; a world run adds its
// cross-checks after the reports.

#include "formatter.h"

namespace zq::cli {
namespace {

class ReportFormatter : public Formatter {
public:
    void file(const CheckedFile &file, std::string &out) override { out += file.result.report; }
    bool printsReportAsIs() const override { return true; }

    void footer(const WorldResult *world, std::string &out) override
    {
        if (!world)
            return;
        const std::size_t areas = world->paths.size(), warnings = world->findings.size();
        out += "World check of " + std::to_string(areas) + (areas == 1 ? " area:\n" : " areas:\n");
        Append_world_gcc_lines(*world, out);
        out += "World check: " + std::to_string(warnings)
            + (warnings == 1 ? " warning.\n" : " warnings.\n");
    }
};

}  // namespace

std::unique_ptr<Formatter> Make_report_formatter()
{
    return std::make_unique<ReportFormatter>();
}

}  // namespace zq::cli
