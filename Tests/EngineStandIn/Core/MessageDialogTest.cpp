/*
 * Covers how a message dialog ends in each setting: unattended or under a spy it logs its text and
 * answers at once, and attended it shows the text on the terminal and waits for Enter, unless
 * standard input is no terminal. The tests on the standard streams put a pipe or a pseudo-terminal
 * in their place for the whole process. They open the dialog on a second thread, so that the test
 * itself can notice a wait that does not end and break it off.
 */
#include "CoreMinimal.h"

#include "Misc/App.h"
#include "Misc/MessageDialog.h"
#include "StandIn/Log.h"
#include "StandIn/MessageDialogSpy.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>

#if !PLATFORM_WINDOWS
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#endif

namespace
{
	const FText MissingLibrary =
		NSLOCTEXT("KestovanPlugin", "SocketDLLMissing",
				  "Kestovan Socket DLL is missing!\n\nPlease check if the kestovan editor is installed.");

	// The unattended flag is shared by the process. TearDown runs even when an ASSERT ends a test
	// early, so the flag does not leak into the next one.
	class MessageDialogTest : public ::testing::Test
	{
	protected:
		void TearDown() override { FApp::SetUnattended(false); }
	};
} // namespace

TEST_F(MessageDialogTest, UnattendedLogsTheTextAndGivesTheEnginesAnswerAtOnce)
{
	FApp::SetUnattended(true);
	struct FCase
	{
		EAppMsgType::Type Type;
		EAppReturnType::Type Answer;
	};
	// The answers follow no single rule, so they are listed one by one: YesNoYesAllNoAll gives No,
	// but the same buttons with Cancel added give Yes.
	const FCase Cases[] = {
		{EAppMsgType::Ok, EAppReturnType::Ok},
		{EAppMsgType::YesNo, EAppReturnType::No},
		{EAppMsgType::OkCancel, EAppReturnType::Cancel},
		{EAppMsgType::YesNoCancel, EAppReturnType::Cancel},
		{EAppMsgType::CancelRetryContinue, EAppReturnType::Cancel},
		{EAppMsgType::YesNoYesAllNoAll, EAppReturnType::No},
		{EAppMsgType::YesNoYesAllNoAllCancel, EAppReturnType::Yes},
		{EAppMsgType::YesNoYesAll, EAppReturnType::Yes},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(int32(Case.Type));
		// Made anew for each case, so the count of two lines below belongs to this case alone.
		FLogCapture Capture;
		const FText Title = FText::FromString(TEXT("Own title"));
		EXPECT_EQ(FMessageDialog::Open(Case.Type, MissingLibrary), Case.Answer);
		// The title given here does not show up in the log; the second line holds the text alone.
		EXPECT_EQ(FMessageDialog::Open(Case.Type, FText::FromString(TEXT("second")), &Title), Case.Answer);
		const TArray<FLogLine> Lines = Capture.GetLines();
		ASSERT_EQ(Lines.Num(), 2);
		EXPECT_EQ(Lines[0], (FLogLine{TEXT("LogMessageDialog"), ELogVerbosity::Display, MissingLibrary.ToString()}));
		EXPECT_EQ(Lines[1], (FLogLine{TEXT("LogMessageDialog"), ELogVerbosity::Display, TEXT("second")}));
	}
}

TEST_F(MessageDialogTest, SpyRecordsEveryDialogAndNoneWaits)
{
	// The run counts as attended, so it is the spy and not the flag that keeps these dialogs from
	// waiting.
	FApp::SetUnattended(false);
	FLogCapture Capture;
	FMessageDialogSpy Outer;
	const FText Title = FText::FromString(TEXT("Warning: Disable 'Use Less CPU when in Background'"));
	EXPECT_EQ(FMessageDialog::Open(EAppMsgType::Ok, MissingLibrary), EAppReturnType::Ok);
	{
		// Spies nest: the inner one sees just the dialog opened during its life, while the outer
		// one records that dialog as well as those before and after it.
		FMessageDialogSpy Inner;
		EXPECT_EQ(FMessageDialog::Open(EAppMsgType::YesNo, FText::FromString(TEXT("Go on?")), &Title),
				  EAppReturnType::No);
		ASSERT_EQ(Inner.Num(), 1);
		EXPECT_TRUE(Inner.GetDialogs()[0].Text.Equals(TEXT("Go on?")));
	}
	FMessageDialog::Open(EAppMsgType::Ok, FText::GetEmpty());

	const TArray<FShownMessageDialog> Dialogs = Outer.GetDialogs();
	ASSERT_EQ(Dialogs.Num(), 3);
	EXPECT_EQ(Dialogs[0].Type, EAppMsgType::Ok);
	EXPECT_TRUE(Dialogs[0].Text.Equals(MissingLibrary.ToString()));
	EXPECT_TRUE(Dialogs[0].Title.Equals(TEXT("Message"))) << "the engine's default title";
	EXPECT_TRUE(Dialogs[0].bDefaultTitle);
	EXPECT_EQ(Dialogs[0].Answer, EAppReturnType::Ok);
	EXPECT_EQ(Dialogs[1].Type, EAppMsgType::YesNo);
	EXPECT_TRUE(Dialogs[1].Title.Equals(Title.ToString()));
	EXPECT_FALSE(Dialogs[1].bDefaultTitle);
	EXPECT_EQ(Dialogs[1].Answer, EAppReturnType::No);
	EXPECT_TRUE(Dialogs[2].Text.IsEmpty());
	EXPECT_EQ(Capture.GetTexts(TEXT("LogMessageDialog")).Num(), 3) << "spied dialogs are logged as unattended ones";

	Outer.Clear();
	EXPECT_EQ(Outer.Num(), 0);
}

#if !PLATFORM_WINDOWS
namespace
{
	// Puts Descriptor in place of standard input (and, with bErrorToo, of standard error) while it lives.
	class FRedirectedStandardStreams
	{
	public:
		// The copies are made before dup2 replaces the streams, as there would be nothing left to
		// restore afterwards. -1 marks that standard error was left alone.
		FRedirectedStandardStreams(int Descriptor, bool bErrorToo)
			: SavedInput(dup(STDIN_FILENO)), SavedError(bErrorToo ? dup(STDERR_FILENO) : -1)
		{
			dup2(Descriptor, STDIN_FILENO);
			if (bErrorToo)
			{
				dup2(Descriptor, STDERR_FILENO);
			}
		}
		~FRedirectedStandardStreams()
		{
			// Puts the saved stream back under its old number, after which the copy is no longer
			// needed and is closed.
			dup2(SavedInput, STDIN_FILENO);
			close(SavedInput);
			if (SavedError >= 0)
			{
				dup2(SavedError, STDERR_FILENO);
				close(SavedError);
			}
		}

	private:
		int SavedInput;
		int SavedError;
	};

	// A runner may start the test with standard input closed; then a new descriptor would take its
	// number, and putting another in its place would close that one.
	void EnsureStandardInputIsOpen()
	{
		if (fcntl(STDIN_FILENO, F_GETFD) == -1)
		{
			const int Null = open("/dev/null", O_RDONLY);
			// With standard input closed, open may hand out its number at once. Then nothing is
			// left to do, and closing the descriptor would undo the work.
			if (Null != STDIN_FILENO && Null >= 0)
			{
				dup2(Null, STDIN_FILENO);
				close(Null);
			}
		}
	}

	// Reads what the terminal shows until Expected appears, or for at most ten seconds.
	std::string ReadUntil(int Master, const std::string& Expected)
	{
		std::string Shown;
		const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
		while (Shown.find(Expected) == std::string::npos && std::chrono::steady_clock::now() < Deadline)
		{
			pollfd Poll{Master, POLLIN, 0};
			// Waits at most 100 ms at a time, so the deadline is looked at again even when the
			// terminal stays silent.
			if (poll(&Poll, 1, 100) > 0)
			{
				char Buffer[256];
				const ssize_t Got = read(Master, Buffer, sizeof(Buffer));
				if (Got > 0)
				{
					Shown.append(Buffer, size_t(Got));
				}
			}
		}
		return Shown;
	}
} // namespace

TEST_F(MessageDialogTest, ReturnsAtOnceWhenStandardInputIsNoTerminal)
{
	EnsureStandardInputIsOpen();
	FApp::SetUnattended(false);
	// A pipe is no terminal. Its writing end stays open, so a dialog that did read from it would
	// block instead of seeing the end of input.
	int Pipe[2];
	ASSERT_EQ(pipe(Pipe), 0);
	FLogCapture Capture;
	std::future<EAppReturnType::Type> Answer;
	{
		// Must outlive the dialog's thread, which uses the replaced stream; the wait at the end of
		// this block sees to that.
		FRedirectedStandardStreams Redirect(Pipe[0], false);
		Answer =
			std::async(std::launch::async, [] { return FMessageDialog::Open(EAppMsgType::OkCancel, MissingLibrary); });
		const bool bReturned = Answer.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
		close(Pipe[1]); // lets a dialog that waits after all come back, so that the test ends
		Answer.wait();
		EXPECT_TRUE(bReturned) << "the dialog waited for input that nobody can give";
	}
	close(Pipe[0]);
	EXPECT_EQ(Answer.get(), EAppReturnType::Cancel);
	EXPECT_TRUE(Capture.Contains(*MissingLibrary.ToString()));
}

TEST_F(MessageDialogTest, AttendedShowsTheTextOnTheTerminalAndWaitsForEnter)
{
	EnsureStandardInputIsOpen();
	FApp::SetUnattended(false);
	// Master plays the user at the keyboard and screen, and the other end becomes the dialog's
	// terminal. That end can be opened only after grantpt and unlockpt. O_NOCTTY keeps it from
	// becoming the controlling terminal of the process.
	const int Master = posix_openpt(O_RDWR | O_NOCTTY);
	ASSERT_GE(Master, 0);
	ASSERT_EQ(grantpt(Master), 0);
	ASSERT_EQ(unlockpt(Master), 0);
	const int Terminal = open(ptsname(Master), O_RDWR | O_NOCTTY);
	ASSERT_GE(Terminal, 0);

	FLogCapture Capture;
	std::string Shown;
	bool bWaitedForEnter = false;
	bool bReturnedAfterEnter = false;
	EAppReturnType::Type Result = EAppReturnType::No;
	{
		// Standard error is replaced too, so that what is written there can be read through
		// Master.
		FRedirectedStandardStreams Redirect(Terminal, true);
		auto Answer =
			std::async(std::launch::async, [] { return FMessageDialog::Open(EAppMsgType::Ok, MissingLibrary); });
		Shown = ReadUntil(Master, "[Press Enter to continue]");
		// No Enter has been sent yet, so a dialog that is still running after 200 ms is taken to
		// be waiting for it.
		bWaitedForEnter = Answer.wait_for(std::chrono::milliseconds(200)) == std::future_status::timeout;
		const char Enter = '\n';
		EXPECT_EQ(write(Master, &Enter, 1), 1);
		bReturnedAfterEnter = Answer.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
		if (!bReturnedAfterEnter)
		{
			close(Master); // hangs up the terminal, which ends the wait
		}
		Result = Answer.get();
	}
	close(Terminal);
	// In the other case Master was closed above to end the wait, and it must not be closed twice.
	if (bReturnedAfterEnter)
	{
		close(Master);
	}

	EXPECT_NE(Shown.find("Message"), std::string::npos) << Shown;
	// The two sentences are looked for apart, as a terminal may turn the line breaks between them
	// into \r\n.
	EXPECT_NE(Shown.find("Kestovan Socket DLL is missing!"), std::string::npos) << Shown;
	EXPECT_NE(Shown.find("Please check if the kestovan editor is installed."), std::string::npos) << Shown;
	EXPECT_TRUE(bWaitedForEnter);
	EXPECT_TRUE(bReturnedAfterEnter);
	EXPECT_EQ(Result, EAppReturnType::Ok);
	EXPECT_EQ(Capture.GetTexts(TEXT("LogMessageDialog")).Num(), 0) << "a dialog that was shown is not logged";
}
#endif
