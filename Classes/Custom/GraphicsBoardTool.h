// An undo aid for one painting board: takes snapshots of the board's mask and
// puts the latest one back.
//
//   GraphicsBoardTool* undo = GraphicsBoardTool::Create(board);
//   undo->PushRender();   // before a stroke
//   undo->PopRender();    // the mask is exactly as it was at the push
#pragma once

#include <vector>

#include "Custom/GraphicsBoard.h"
#include "base/Ref.h"
#include "render/Sprite.h"

class GraphicsBoardTool : public reef::Ref {
 public:
  static GraphicsBoardTool* Create(GraphicsBoard* board);
  ~GraphicsBoardTool() override;

  // Drops every snapshot and holds the board (retained).
  bool Init(GraphicsBoard* board);
  void PushRender();
  // Nothing without a snapshot.
  void PopRender();
  // Drops every snapshot; clearBoard also clears the board's mask.
  void ClearRenders(bool clearBoard);
  const std::vector<reef::RefPtr<reef::Sprite>>& render_sprites() const { return snapshots_; }

 protected:
  GraphicsBoardTool() = default;

 private:
  reef::RefPtr<GraphicsBoard> board_;
  std::vector<reef::RefPtr<reef::Sprite>> snapshots_;
};
