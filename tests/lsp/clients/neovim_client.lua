-- A headless Neovim as a builder's client of zqcheck-lsp: opens each area given, waits for
-- its diagnostics and prints them as one JSON object on standard output, keyed by file.
-- Run as: nvim --headless --clean -c 'luafile neovim_client.lua' SERVER ROOT FILE...
local args = vim.fn.argv()
local server, root = args[1], args[2]
local files = { unpack(args, 3) }

local function out(text)
  io.stdout:write(text)
end

local client = vim.lsp.start_client({ name = 'zqcheck', cmd = { server }, root_dir = root })
local result = { diagnostics = {} }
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
  result.diagnostics[vim.fn.fnamemodify(file, ':t')] = done and found or 'none in time'
end
out(vim.fn.json_encode(result) .. '\n')
vim.lsp.stop_client(client)
vim.wait(2000, function() return vim.lsp.client_is_stopped(client) end, 20)
vim.cmd('qa!')
