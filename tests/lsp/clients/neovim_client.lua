-- A headless Neovim as a builder's client of zqcheck-lsp: opens each area given, waits for
-- its diagnostics, asks for its document symbols and, at the places ZQ_QUERIES lists
-- ([{"file", "line", "character"}], 0-based), for hover, definition and references; prints
-- all of it as one JSON object on standard output, keyed by file.
-- Run as: nvim --headless --clean -c 'luafile neovim_client.lua' SERVER ROOT FILE...
local args = vim.fn.argv()
local server, root = args[1], args[2]
local files = { unpack(args, 3) }

local function out(text)
  io.stdout:write(text)
end

local client = vim.lsp.start_client({ name = 'zqcheck', cmd = { server }, root_dir = root })
local result = { diagnostics = {}, symbols = {}, queries = {} }
local queries = vim.fn.json_decode(os.getenv('ZQ_QUERIES') or '[]')
local buffers = {}

-- The one answer of the server to a request, or nil.
local function ask(buffer, method, params)
  local answers = vim.lsp.buf_request_sync(buffer, method, params, 10000) or {}
  for _, answer in pairs(answers) do
    return answer.result
  end
end

local function place(location)
  return vim.fn.fnamemodify(vim.uri_to_fname(location.uri), ':t') .. ':'
    .. (location.range.start.line + 1)
end
for _, file in ipairs(files) do
  vim.cmd('set fileencodings=cp1252')
  vim.cmd('edit ' .. vim.fn.fnameescape(file))
  local buffer = vim.api.nvim_get_current_buf()
  vim.lsp.buf_attach_client(buffer, client)
  local done = vim.wait(15000, function()
    return #vim.diagnostic.get(buffer) > 0
  end, 20)
  local found = {}
  for _, d in ipairs(vim.diagnostic.get(buffer)) do
    local lsp = (d.user_data or {}).lsp or {}
    table.insert(found, { line = d.lnum + 1, severity = d.severity, message = d.message,
                          source = d.source, code = lsp.code })
  end
  table.sort(found, function(a, b)
    if a.line ~= b.line then return a.line < b.line end
    return a.message < b.message
  end)
  local name = vim.fn.fnamemodify(file, ':t')
  result.diagnostics[name] = done and found or 'none in time'
  buffers[name] = buffer
  local symbols = {}
  for _, section in ipairs(ask(buffer, 'textDocument/documentSymbol',
                               { textDocument = vim.lsp.util.make_text_document_params(buffer) })
                           or {}) do
    for _, record in ipairs(section.children or {}) do
      table.insert(symbols, { section = section.name, name = record.name, detail = record.detail,
                              line = record.selectionRange.start.line + 1 })
    end
  end
  result.symbols[name] = symbols
end
for _, query in ipairs(queries) do
  local buffer = buffers[query.file]
  local params = { textDocument = vim.lsp.util.make_text_document_params(buffer),
                   position = { line = query.line, character = query.character } }
  local hover = ask(buffer, 'textDocument/hover', params)
  local definition = ask(buffer, 'textDocument/definition', params)
  if definition and definition.uri then definition = { definition } end
  params.context = { includeDeclaration = true }
  local references = {}
  for _, location in ipairs(ask(buffer, 'textDocument/references', params) or {}) do
    table.insert(references, place(location))
  end
  table.sort(references)
  local definitions = {}
  for _, location in ipairs(definition or {}) do
    table.insert(definitions, place(location))
  end
  table.insert(result.queries, { hover = hover and hover.contents.value or vim.NIL,
                                 definition = definitions, references = references })
end
out(vim.fn.json_encode(result) .. '\n')
vim.lsp.stop_client(client)
vim.wait(2000, function() return vim.lsp.client_is_stopped(client) end, 20)
vim.cmd('qa!')
