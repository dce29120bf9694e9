#!/bin/sh
# Validates zqcheck-cli's SARIF logs with Microsoft's SARIF multitool (its Linux build from the
# npm registry, fetched once into CACHE): on the examples, a world, standard input and a run
# from a subfolder, the default rules and GitHub's must report no error and no warning, and so
# must the Azure DevOps rules on the same logs made in an Azure Pipelines job (its variables
# set here), the only place such a log is made for them: they ask for the pipeline's
# definition and phase, which nothing else knows.
#
#   validate_sarif_multitool.sh ZQCHECK_CLI SOURCE_DIR CACHE
set -eu
cli=$1 source_dir=$2 cache=$3

package="@microsoft/sarif-multitool-linux@5.7.0"
tool="$cache/package/Sarif.Multitool"
if [ ! -x "$tool" ]; then
    command -v npm > /dev/null || { echo "npm is missing: run scripts/setup.sh" >&2; exit 1; }
    rm -rf "$cache" && mkdir -p "$cache"
    (cd "$cache" && npm pack --silent "$package" > /dev/null) ||
        { echo "cannot fetch $package from the npm registry" >&2; exit 1; }
    tar -xzf "$cache"/*.tgz -C "$cache"
    rm -f "$cache"/*.tgz
    chmod +x "$tool"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/sub"
cp "$source_dir/examples/common-mistakes.are" "$source_dir/examples/midgaard-docks.are" "$work/"
cd "$work"
# The logs, named with PREFIX.
make_logs() {
    prefix=$1
    "$cli" --format sarif common-mistakes.are midgaard-docks.are > "$prefix"examples.sarif || true
    "$cli" --format sarif - < common-mistakes.are > "$prefix"stdin.sarif || true
    (cd sub && "$cli" --format sarif --sarif-base .. ../common-mistakes.are \
        > ../"$prefix"subfolder.sarif) || true
    (cd "$source_dir/tests/data/world" && "$cli" --world --format sarif area.lst) \
        > "$prefix"world.sarif || true
}
make_logs ""
(
    export TF_BUILD=True SYSTEM_DEFINITIONID=12 BUILD_DEFINITIONNAME=areas \
        SYSTEM_PHASEID=f7c2f6e8-210d-5ee9-43ec-66d414eeddda SYSTEM_PHASENAME=Job \
        SYSTEM_COLLECTIONURI=https://dev.azure.com/builders/ SYSTEM_TEAMPROJECT=world \
        BUILD_SOURCEBRANCH=refs/heads/main BUILD_BUILDID=7
    make_logs pipeline-
)

failed=0
for log in examples.sarif stdin.sarif subfolder.sarif world.sarif pipeline-examples.sarif \
    pipeline-stdin.sarif pipeline-subfolder.sarif pipeline-world.sarif; do
    case $log in
        pipeline-*) kinds_of_log="Ado" ;;
        *) kinds_of_log="Sarif;Gh" ;;
    esac
    for kinds in $kinds_of_log; do
        rm -f checked.sarif
        DOTNET_CLI_TELEMETRY_OPTOUT=1 "$tool" validate -o checked.sarif --rule-kind "$kinds" \
            --level "Error;Warning" "$log" > checked.txt 2>&1 ||
            { cat checked.txt; echo "the multitool failed on $log"; failed=1; continue; }
        found=$(/usr/bin/python3 -c '
import json, sys
log = json.load(open(sys.argv[1]))
for run in log["runs"]:
    for result in run.get("results", []):
        print(result["ruleId"], result.get("level", "warning"))
' checked.sarif | sort | uniq -c)
        [ -z "$found" ] && continue
        echo "$log, rules $kinds:"
        echo "$found"
        failed=1
    done
done
exit $failed
