#pragma once
// The edits made to a text since it was read, so that places found in the text as it was read
// can be found in the text as it is now: what lies after an edit moves by the edit's change of
// length; an edit at or inside a range widens or narrows that range.

#include <vector>

class CTextEdits {
public:
    // Notes that `removed` characters at `position` were replaced by `added` ones.
    void Add(int position, int removed, int added);
    void Clear() { m_edits.clear(); }
    bool IsEmpty() const { return m_edits.empty(); }

    // Where the place `position` of the text as read is now. A place at an insertion moves
    // past the inserted text, so a range ending there takes it in; a place inside removed
    // text goes to the end of what replaced it.
    int Forward(int position) const;
    // Where the place `position` of the text now was in the text as read; inside inserted
    // text -1, or with `clamp` the place the insertion was made at.
    int Backward(int position, bool clamp = false) const;

private:
    struct Edit {
        int position;
        int removed;
        int added;
    };
    std::vector<Edit> m_edits;  // in the order they were made
};
