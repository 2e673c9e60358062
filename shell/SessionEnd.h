#pragma once

class QSessionManager;
class myQQuickView;

// A logout: edits not applied yet are asked about when the session allows
// it (a refusal cancels the logout), and what was just applied reaches the
// keyboard before the session ends, waiting waitMs at most.
void settleForSessionEnd(QSessionManager &manager, myQQuickView *view, int waitMs);
