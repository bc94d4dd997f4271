/*
 * Drives forms through the headless form host on a virtual clock. The fixture installs a
 * ManualClock, a headless message-box interface with window 1 active and a fresh HeadlessForms
 * host, and its scoped installers put the previous ones back after each test. The tests check tick
 * times and skipped ticks, loading and unloading, E_ABORT for loops that cannot end, the progress
 * bar's range checks, and the save dialog's script and transcript.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/automation/clock.h"
#include "platform/automation/error.h"
#include "platform/ui/headless.h"
#include "platform/ui/headless_forms.h"

namespace pelmar::ui {
namespace {

class FormsTest : public ::testing::Test {
 protected:
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(45000.0);
  ScopedClock scopedClock{clock};
  std::shared_ptr<HeadlessUi> ui = std::make_shared<HeadlessUi>();
  ScopedUserInterface scopedUi{ui};
  std::shared_ptr<HeadlessForms> host = std::make_shared<HeadlessForms>();
  ScopedFormHost scopedHost{host};
};

// A form that closes itself on the n-th tick of its timer.
class CountingForm : public Form {
 public:
  // Ticks are counted from 1, so a closeAt of -1 is never reached and the form never closes
  // itself.
  explicit CountingForm(int closeAt) : Form(u"frmCount"), closeAt_(closeAt) {
    timer = &AddTimer(u"timTick", 250, [this] {
      if (++ticks == closeAt_) Unload();
    });
  }
  int ticks = 0;
  int loads = 0;
  Timer* timer;

 protected:
  void Form_Load() override { ++loads; }

 private:
  int closeAt_;
};

TEST_F(FormsTest, ModalLoopRunsOnTheVirtualClockUntilUnload) {
  CountingForm form(4);
  form.ShowModal();
  EXPECT_EQ(form.ticks, 4);
  EXPECT_EQ(form.loads, 1);
  EXPECT_FALSE(form.Loaded());
  EXPECT_FALSE(form.Visible());
  // Ticks at 250, 500, 750 and 1000; the loop stops at 1000, and the manual clock moved by the
  // same amount.
  EXPECT_EQ(host->NowMs(), 1000);
  EXPECT_EQ(clock->TickMs(), 1000);
}

// The check tick at 500 opens a box that pumps time to 1700. The caption ticks at 600, 900, 1200
// and 1500 run meanwhile; the check ticks due at 1000 and 1500 are skipped, and the next one falls
// due at 2000. The caption tick at 1800 runs first, then the check tick at 2000 unloads the form.
TEST_F(FormsTest, TickThatIsStillRunningIsSkippedWhileOtherTimersGoOn) {
  Form form(u"frmBusy");
  int captionTicks = 0;
  int checkTicks = 0;
  std::vector<std::int64_t> checkTimes;
  std::vector<std::int64_t> captionTimes;
  WindowHandle owner = 0;
  form.AddTimer(u"timCount", 300, [&] {
    ++captionTicks;
    captionTimes.push_back(host->NowMs());
  });
  Timer& check = form.AddTimer(u"timCheck", 500, [&] {
    ++checkTicks;
    checkTimes.push_back(host->NowMs());
    if (checkTicks == 1) {
      // During the modal loop the active window is the form's own window, which is nonzero.
      owner = GetActiveWindow();
      MessageBox(owner, u"Keep waiting?", u"Test", MB_YESNO);  // open for 1200 ms
    } else if (checkTicks == 2) {
      form.Unload();
    }
  });
  host->SetMessageBoxDelayMs(1200);
  form.ShowModal();

  // The first check tick ran from 500 to 1700: the ticks due at 1000 and 1500 were skipped.
  EXPECT_EQ(checkTimes, (std::vector<std::int64_t>{500, 2000}));
  EXPECT_EQ(check.SkippedCount(), 2);
  // The caption timer ticked on while the box was open.
  EXPECT_EQ(captionTimes, (std::vector<std::int64_t>{300, 600, 900, 1200, 1500, 1800}));
  ASSERT_EQ(ui->Transcript().size(), 1u);
  EXPECT_NE(owner, 0u);
  EXPECT_EQ(ui->Transcript()[0].owner, owner);
}

TEST_F(FormsTest, FormUnloadedWhileLoadingIsNotShown) {
  class Aborting : public Form {
   public:
    Aborting() : Form(u"frmAbort") { AddTimer(u"t", 100, [this] { ++ticks; }); }
    int ticks = 0;

   protected:
    // Unloading inside Form_Load means no loop runs, so the timer never ticks and virtual time
    // stays at 0.
    void Form_Load() override { Unload(); }
  } form;
  form.ShowModal();
  EXPECT_EQ(form.ticks, 0);
  EXPECT_EQ(host->NowMs(), 0);
}

TEST_F(FormsTest, ModelessFormIsShownUntilUnloadedWithoutOwningMessageBoxes) {
  CountingForm form(100);
  form.Show();
  EXPECT_EQ(form.loads, 1);
  EXPECT_TRUE(form.Visible());
  EXPECT_NE(form.Handle(), 0u);
  form.Show();  // already shown: nothing happens
  EXPECT_EQ(form.loads, 1);
  // A modeless form leaves the fixture's window 1 active.
  EXPECT_EQ(GetActiveWindow(), 1u);  // the caller's window stays the active one
  EXPECT_EQ(form.ticks, 0);          // no loop runs
  form.Unload();
  EXPECT_FALSE(form.Visible());
  EXPECT_EQ(form.Handle(), 0u);
}

TEST_F(FormsTest, LoopThatCannotEndRaisesAbortAndUnloads) {
  Form idle(u"frmIdle");
  try {
    idle.ShowModal();
    FAIL() << "no error";
  } catch (const ComError& e) {
    EXPECT_EQ(e.Error(), E_ABORT);
  }
  EXPECT_FALSE(idle.Loaded());

  CountingForm endless(-1);
  host->SetLongestWaitMs(10'000);
  EXPECT_THROW(endless.ShowModal(), ComError);
  EXPECT_FALSE(endless.Loaded());
  // Time is still 0 after the idle form, so the limit is 10000: 40 ticks of 250 ms, then the
  // abort.
  EXPECT_EQ(endless.ticks, 40);
}

TEST_F(FormsTest, ErrorInFormLoadReachesTheCallerAndLeavesTheFormUnloaded) {
  class Failing : public Form {
   public:
    Failing() : Form(u"frmFail") {}

   protected:
    void Form_Load() override { RaiseError(13); }
  } form;
  try {
    form.ShowModal();
    FAIL();
  } catch (const ComError& e) {
    EXPECT_EQ(e.Number(), 13);
  }
  EXPECT_FALSE(form.Loaded());
}

TEST_F(FormsTest, DisabledTimerDoesNotTickAndRestartsWhenEnabled) {
  Form form(u"frm");
  std::vector<std::int64_t> times;
  Timer* slow = nullptr;
  Timer& fast = form.AddTimer(u"fast", 100, [&] {
    // Enabling the slow timer at 300 makes it restart; the next scan starts it at 300, so its
    // ticks fall at 550 and 800. The fast timer ticks at 100 through 800, eight times.
    if (host->NowMs() == 300) slow->SetEnabled(true);
  });
  slow = &form.AddTimer(u"slow", 250, [&] {
    times.push_back(host->NowMs());
    if (times.size() == 2) form.Unload();
  });
  slow->SetEnabled(false);
  form.ShowModal();
  EXPECT_EQ(times, (std::vector<std::int64_t>{550, 800}));
  EXPECT_EQ(fast.TickCount(), 8);
}

TEST(ProgressBarTest, ValueOutsideTheRangeIsInvalid) {
  ProgressBar bar;
  bar.SetValue(100);
  EXPECT_EQ(bar.Value(), 100);
  for (double bad : {-0.01, 100.5}) {
    try {
      bar.SetValue(bad);
      FAIL() << bad;
    } catch (const ComError& e) {
      EXPECT_EQ(e.Number(), kErrInvalidPropertyValue);
    }
  }
  bar.SetRange(0, 10);
  // The value of 100 is pulled down to the new maximum of 10.
  EXPECT_EQ(bar.Value(), 10);
  // Max must be above Min, so an equal pair is refused.
  EXPECT_THROW(bar.SetRange(5, 5), ComError);
}

TEST_F(FormsTest, SaveDialogReportsTheChosenPathOrCancel) {
  CommonDialog dlg;
  dlg.Filter = u"Text Files(*.txt)|*.txt";
  // 4102 is cdlOFNFileMustExist + cdlOFNHideReadOnly + cdlOFNOverwritePrompt (0x1000 + 0x4 + 0x2);
  // the record keeps it unchanged.
  dlg.Flags = 4102;
  dlg.DialogTitle = u"Export To";
  dlg.DefaultExt = u".txt";
  dlg.FileName = u"S123.txt";

  // Enter keeps the proposed name.
  EXPECT_TRUE(dlg.ShowSave());
  EXPECT_EQ(dlg.FileName, u"S123.txt");

  // A typed name without extension gets the default one.
  host->AnswerSave(u"C:\\Exports\\week12");
  EXPECT_TRUE(dlg.ShowSave());
  EXPECT_EQ(dlg.FileName, u"C:\\Exports\\week12.txt");

  // Cancel: false, the name stays as it was.
  host->CancelSave();
  EXPECT_FALSE(dlg.ShowSave());
  EXPECT_EQ(dlg.FileName, u"C:\\Exports\\week12.txt");

  dlg.CancelError = true;
  host->CancelSave();
  try {
    dlg.ShowSave();
    FAIL();
  } catch (const ComError& e) {
    EXPECT_EQ(e.Number(), kErrDialogCancelled);
  }

  auto records = host->FileDialogs();
  // Both cancels are recorded too, one of them the cancel that raised the error, which makes four
  // records.
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].title, u"Export To");
  EXPECT_EQ(records[0].filter, u"Text Files(*.txt)|*.txt");
  EXPECT_EQ(records[0].flags, 4102);
  EXPECT_EQ(records[0].defaultExt, u".txt");
  EXPECT_EQ(records[0].proposedName, u"S123.txt");
  // No form is modal, so the owner is the fixture's active window 1.
  EXPECT_EQ(records[0].owner, 1u);
  EXPECT_FALSE(records[0].cancelled);
  EXPECT_TRUE(records[2].cancelled);
  EXPECT_EQ(records[2].chosenName, u"");
}

}  // namespace
}  // namespace pelmar::ui
