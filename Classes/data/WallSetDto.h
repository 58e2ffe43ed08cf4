#pragma once

#include "engine/Ref.h"

// A column of low walls a stage lays on its random floors: at x = `Column` x 160, on every floor from
// `StartLine` to `EndLine`.
class WallSetDto : public eng::Ref {
public:
    static WallSetDto* create();
    bool init() { return true; }

    int getColumn() const { return column_; }
    void setColumn(int v) { column_ = v; }
    int getStartLine() const { return startLine_; }
    void setStartLine(int v) { startLine_ = v; }
    int getEndLine() const { return endLine_; }
    void setEndLine(int v) { endLine_ = v; }

private:
    int column_ = 0;
    int startLine_ = 0;
    int endLine_ = 0;
};
