#pragma once
// What the protocol asks of a document's structure, read off the checker's reading map: the
// semantic tokens, the outline, the folds, the vnum at a place, hovers and completion. The
// map's offsets are bytes of the checker's text, turned into the client's positions here.

#include "checker/bitvector_list.h"
#include "checker/reading_map.h"
#include "lsp/checker_text.h"
#include "lsp/diagnostics.h"
#include "lsp/text_document.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace zq::lsp {

// A document as its last check read it; every part is that of one revision of the text.
struct CheckedDocument {
    const TextDocument &text;
    const CheckerText &checker;
    const ReadingMap &map;
    const CheckedLines &lines;

    // The checker's byte at a client's position.
    std::size_t byteAt(Position position) const;
};

// The legend the server announces: one token type per role the map reads.
nlohmann::json Semantic_token_legend();

// The tokens of the whole document, or of the lines from `first` to `last` only.
nlohmann::json Semantic_tokens(const CheckedDocument &document, std::size_t first = 0,
                               std::size_t last = std::size_t(-1));

// Sections with their records as children.
nlohmann::json Document_symbols(const CheckedDocument &document);

// A record's name in the outline, "#3001 The Temple Square" (`name` in UTF-8), and the
// protocol's kind of symbol for its kind of vnum.
std::string Record_symbol_name(std::int32_t vnum, const std::string &name);
int Symbol_kind_of(VnumKind kind);

// A fold for each section and each record of more than one line.
nlohmann::json Folding_ranges(const CheckedDocument &document);

// `text` with the characters Markdown would read as markup escaped, so a hover shows it as
// it is ("ACT_SENTINEL", "#3075", "*MS").
std::string Markdown_escaped(std::string_view text);

// The hover text of a named constant at `byte` (its value, family and list), or nullopt.
std::optional<std::string> Constant_hover(const CheckedDocument &document, std::size_t byte,
                                          const std::string &constantsSource);

// Named constants that fit the field at `byte`, or an empty list.
nlohmann::json Constant_completions(const CheckedDocument &document, std::size_t byte,
                                    const BitvectorList &constants);

// The "reading stops here" hint when the run stops before the end of the text, else null.
nlohmann::json Stop_hint(const CheckedDocument &document);

}  // namespace zq::lsp
