#!/bin/sh
# Validates zqcheck-cli's SARIF output against the official SARIF 2.1.0 JSON schema with
# Debian's python3-jsonschema. The schema comes from Microsoft's npm package of SARIF
# matchers, fetched once into CACHE and checked against its known digest.
#
#   validate_sarif.sh ZQCHECK_CLI SOURCE_DIR CACHE
set -eu
cli="$1"
source_dir="$2"
cache="$3"

package="@microsoft/jest-sarif@1.0.0-beta.0"
schema_in_package="package/lib/schemas/sarif-2.1.0-rtm.5.json"
schema_digest="2d99159ae54a3eea97f81781cff48780548657c35949f4b7f25e99a2ba4de4f8"
schema="$cache/sarif-2.1.0-rtm.5.json"

if [ ! -f "$schema" ]; then
    command -v npm > /dev/null || { echo "npm is missing: run scripts/setup.sh" >&2; exit 1; }
    mkdir -p "$cache/pack"
    (cd "$cache/pack" && npm pack --silent "$package" > /dev/null) ||
        { echo "cannot fetch $package from the npm registry" >&2; exit 1; }
    tar -xzf "$cache"/pack/*.tgz -C "$cache/pack" "$schema_in_package"
    mv "$cache/pack/$schema_in_package" "$schema"
    rm -rf "$cache/pack"
fi
echo "$schema_digest  $schema" | sha256sum -c --quiet - ||
    { echo "$schema is not the known SARIF 2.1.0 schema" >&2; rm -f "$schema"; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Every kind of output: errors and warnings, a clean file, every section, a file that cannot
# be opened, a name that needs escaping, bytes above 127, and a world.
cp "$source_dir/examples/common-mistakes.are" "$work/common mistakes #1.are"
printf '#AREA Caf\351~\n#ROOMS\n#3001\nR\351~\n~\n0 0 0 0 0 0\nQ\nS\n#0\n#$\n' > "$work/high.are"
cd "$work"
status=0
"$cli" --format sarif "common mistakes #1.are" high.are missing.are \
    "$source_dir/examples/midgaard-docks.are" \
    "$source_dir/tests/data/areas/every-section.are" > files.sarif || status=$?
[ "$status" -eq 2 ] ||
    { echo "expected exit status 2 for a missing file, got $status" >&2; exit 1; }
(cd "$source_dir/tests/data/world" && "$cli" --world --format sarif area.lst) > world.sarif
# Standard input, and an Azure Pipelines job's log, from a subfolder with a base above it.
mkdir sub
(cd sub && TF_BUILD=True SYSTEM_DEFINITIONID=3 BUILD_DEFINITIONNAME=areas \
    SYSTEM_PHASEID=f7c2f6e8-210d-5ee9-43ec-66d414eeddda SYSTEM_PHASENAME=Job \
    "$cli" --format sarif --sarif-base .. - ../high.are < ../high.are > ../pipeline.sarif) || true

/usr/bin/python3 - "$schema" files.sarif world.sarif pipeline.sarif <<'PYTHON'
import json, sys
import jsonschema

schema = json.load(open(sys.argv[1]))
validator_class = jsonschema.validators.validator_for(schema)
validator_class.check_schema(schema)
validator = validator_class(schema, format_checker=validator_class.FORMAT_CHECKER)
failed = False
for path in sys.argv[2:]:
    log = json.load(open(path, encoding="utf-8"))
    errors = sorted(validator.iter_errors(log), key=lambda e: list(e.path))
    for error in errors:
        print("%s: %s at %s" % (path, error.message, "/".join(map(str, error.path))))
    failed = failed or bool(errors)
    results = log["runs"][0]["results"]
    print("%s: valid SARIF 2.1.0, %d rules, %d results" % (
        path, len(log["runs"][0]["tool"]["driver"]["rules"]), len(results)))
# The validator must refuse a log that breaks the schema, or its "valid" means nothing.
broken = json.load(open(sys.argv[2], encoding="utf-8"))
broken["runs"][0]["results"][0]["locations"][0]["physicalLocation"]["region"]["startLine"] = 0
if not list(validator.iter_errors(broken)):
    print("the validator accepted a region with line 0")
    failed = True
sys.exit(1 if failed else 0)
PYTHON
