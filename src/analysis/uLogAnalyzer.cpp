#include "analysis/uLogAnalyzer.h"

#include "analysis/uLineItemAna.h"
#include "analysis/uLineItemAnaHolder.h"
#include "analysis/uRingView.h"
#include "capture/uRingMemory.h"
#include "capture/uVMPage.h"
#include "capture/uVMemory.h"
#include "settings/uGlobalVars.h"

#include <algorithm>
#include <mutex>
#include <vector>

CLogAnalyzer* gLogAnalyzer = nullptr;

namespace {

// Once no more stored words than this wait to be split, a rebuild takes the lock and finishes,
// so the capture thread waits for one page's splitting at most.
constexpr std::int32_t kSplitUnderLock = CVMPage::kWords;

// Gives the stored words from gNextWordIndex up to End to the lines, a page at a time.
void SplitStored(CLineItemAnaHolder& lines, std::int32_t end, std::vector<CaptureWord>& buffer) {
  while (gNextWordIndex < end) {
    const std::int32_t wanted =
        std::min(end - gNextWordIndex, static_cast<std::int32_t>(buffer.size()));
    std::int32_t n = 0;
    {
      const CLineItemHolder::TStoreTurn turn(lines);
      n = gVMemory->ReadWords(gNextWordIndex, wanted, buffer.data());
    }
    if (n <= 0)
      return;
    for (std::int32_t i = 0; i < n; ++i)
      lines.AddWord(buffer[static_cast<std::size_t>(i)]);
  }
}

// The second half of every rebuild, entered with FRebuilding set: splits the store while the
// capture thread goes on storing, then catches up with the newest words under the lock and lets
// the capture thread split again. Should splitting fail (out of memory), the flag stays set and
// words are still stored; the next clear or rebuild starts over.
void FinishRebuild(CLineItemAnaHolder& lines) {
  std::vector<CaptureWord> buffer(CVMPage::kWords);
  // Words may arrive nearly as fast as they are split: the unlocked rounds go on only while the
  // backlog halves, so the splitting under the lock takes no longer than the round before it.
  std::int32_t backlog = gVMemory->Count() - gNextWordIndex;
  while (backlog > kSplitUnderLock) {
    SplitStored(lines, gNextWordIndex + backlog, buffer);
    const std::int32_t left = gVMemory->Count() - gNextWordIndex;
    if (left > backlog / 2)
      break;
    backlog = left;
  }
  const std::unique_lock lock = lines.MainLock();
  SplitStored(lines, gVMemory->Count(), buffer);
  lines.FRebuilding = false;
}

// Every rebuild starts from a clean list; the packet direction too, so that the lines depend
// only on the stored words and the settings.
void ClearLines(CLineItemAnaHolder& lines) {
  gGlobalVars->PacketTarget = 0;
  lines.Clear();
  lines.FRebuilding = false;
}

}  // namespace

std::int32_t CLogAnalyzer::GetCount() {
  return gVMemory->Count();
}

void CLogAnalyzer::AddData(CaptureWord w) {
  CLineItemAnaHolder& lines = *gLineItemAnaHolder;
  lines.GiveWay();
  std::lock_guard lock(lines.Lock());
  if (gGlobalVars->DispMode.load() == TDispMode::Ring || FRingPending) {
    if (gRingMemory != nullptr) {
      gRingMemory->Add(w);
      FRingPending = true;
    }
    if (gRingView != nullptr)
      gRingView->AddWord(w);
    return;
  }
  if (gVMemory->WriteError() || !gVMemory->Add(w))
    return;
  if (!lines.FRebuilding)
    lines.AddWord(w);
}

void CLogAnalyzer::Clear() {
  CLineItemAnaHolder& lines = *gLineItemAnaHolder;
  const std::unique_lock lock = lines.MainLock();
  ClearLines(lines);
  gVMemory->Clear();
  if (gRingMemory != nullptr)
    gRingMemory->Clear();
  // Nothing is left to merge; in the ring mode the next word sets the flag again.
  FRingPending = false;
}

bool CLogAnalyzer::LoadFromFile(const std::string& fileName) {
  CLineItemAnaHolder& lines = *gLineItemAnaHolder;
  bool whole = false;
  {
    // The capture thread would wait for the store's lock during the load anyway; holding ours
    // keeps its words out from between the clearing and the loaded words.
    const std::unique_lock lock = lines.MainLock();
    ClearLines(lines);
    gVMemory->Clear();
    whole = gVMemory->LoadFromFile(fileName);
    lines.FRebuilding = true;
  }
  FinishRebuild(lines);
  return whole;
}

bool CLogAnalyzer::SaveToFile(const std::string& fileName) {
  return gVMemory->SaveToFile(fileName);
}

void CLogAnalyzer::Reanalyze() {
  CLineItemAnaHolder& lines = *gLineItemAnaHolder;
  {
    const std::unique_lock lock = lines.MainLock();
    ClearLines(lines);
    lines.FRebuilding = true;
  }
  FinishRebuild(lines);
}

void CLogAnalyzer::MergeRing() {
  CLineItemAnaHolder& lines = *gLineItemAnaHolder;
  {
    // The display mode is no longer Ring, so every word that went to the ring is in it now
    // (with those that came after the switch), and the words arriving from here on are stored
    // after the ring's.
    const std::unique_lock lock = lines.MainLock();
    ClearLines(lines);
    lines.FRebuilding = true;
    if (const CRingMemory* ring = gRingMemory) {
      std::lock_guard storeLock(gVMemoryLock);
      const std::int32_t capacity = CRingMemory::Capacity();
      std::int32_t slot = ring->FCount >= capacity ? ring->FWriteIndex : 0;
      // A store that fills up takes no further ring words, and has reported it.
      for (std::int32_t i = 0; i < ring->FCount && gVMemory->Add(ring->GetWord(slot)); ++i) {
        if (++slot == capacity)
          slot = 0;
      }
    }
    FRingPending = false;
  }
  FinishRebuild(lines);
}
