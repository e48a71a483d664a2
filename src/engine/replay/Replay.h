#pragma once
// Deterministic sessions in one include: recording input (InputRecorder), playing it back
// (ReplayPlayer), the recording file (RecordingFile), world state for hashes and snapshots
// (WorldState, StateWriter, StateContributors) and input names (InputNames).
#include "engine/replay/BuildId.h"
#include "engine/replay/InputNames.h"
#include "engine/replay/InputRecorder.h"
#include "engine/replay/RecordDifference.h"
#include "engine/replay/Recording.h"
#include "engine/replay/RecordingFile.h"
#include "engine/replay/ReplayPlayer.h"
#include "engine/replay/StateContributors.h"
#include "engine/replay/StateHasher.h"
#include "engine/replay/StateJson.h"
#include "engine/replay/StateWriter.h"
#include "engine/replay/WorldState.h"
