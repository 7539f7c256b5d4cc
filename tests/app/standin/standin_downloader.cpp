// A stand-in for the outside stream downloader, for tests only. It reads the
// address and the long options the application passes, prints progress in
// the downloader's two console forms and writes <save-dir>/<save-name>.mp4
// (or .ts). What it does is chosen by the environment:
//   STANDIN_SCENARIO   vod (default), novideo, empty (a video of 0 bytes, as on a
//                      full disk, its segments left behind), fail, notfound
//                      (fails before making its folder), crash, warn, live,
//                      hold, utf8
//   STANDIN_EXIT_CODE  exit code of vod/novideo/empty/warn/utf8/live (default 0)
//                      and of fail (default 1)
//   STANDIN_ARGS_FILE  write the received arguments there, one per line
//   STANDIN_ENV_FILE   write the value of RE_KEEP_IMAGE_SEGMENTS, the cwd and the
//                      open-file limit there
//   STANDIN_GRANDCHILD_PID_FILE  spawn a grandchild that sleeps until killed
//                      and write its pid there
//   STANDIN_FFMPEG     ffmpeg program used to make the video from the address
//   STANDIN_MERGER_PID_FILE  (live) keep an ffmpeg running beside the
//                      recording, as a real-time merger does, and write its pid there
//   STANDIN_IGNORE_TERM  ignore SIGTERM (so does the grandchild)
//   STANDIN_HELPER_IGNORES_TERM  only the grandchild ignores SIGTERM, as a
//                      helper that traps it does
//   STANDIN_HELPER_TERMS_FILE  with it, the grandchild notes there each
//                      SIGTERM it gets, a line each
//   STANDIN_HELPER_LEAVES  the grandchild leaves the stand-in's process group:
//                      "group" (a group of its own), "session" (a session of
//                      its own) or "orphan" (a session of its own, through a
//                      parent that ends at once, as a daemon does)
//   STANDIN_LIVE_LINES (live) end by itself after that many progress lines, as
//                      a stream that ends does, with STANDIN_EXIT_CODE
//   STANDIN_SUBTITLES  (vod) also write these subtitle tracks (languages, by
//                      commas) beside the video, as <save-name>.<language>.srt
//   STANDIN_WRITE_AFTER_TERM  (hold, live) on SIGTERM, keep writing segments
//                      into its folder for that many milliseconds, making the
//                      folder again when it is gone, then end
//   STANDIN_TERM_LOOK_AT, STANDIN_TERM_RECORD  (hold, live) on SIGTERM, first
//                      copy the file named by the first to the second (an
//                      empty record when it does not exist): what it held
//                      when the downloads were asked to end
//   STANDIN_MERGE_ON_TERM  (hold, live) on SIGTERM, merge what it has into the
//                      video (and the subtitle tracks of STANDIN_SUBTITLES), as
//                      a downloader that is stopped does, then end
//   STANDIN_MERGE_AT_END_MS  (live, without real-time merge) write no video
//                      while recording: once asked to end (SIGTERM) or at the
//                      stream's end, merge the video in a helper it starts
//                      then, taking that many milliseconds first, as a
//                      downloader without real-time merging does
//   STANDIN_MUXER_FINISH_MS  (live) the video is written by a muxer it starts
//                      with the recording, an mp4 whose media it writes as it
//                      goes (made by ffmpeg in the working folder first); once
//                      asked to end, the muxer writes the rest and the video's
//                      index after that many milliseconds and ends. The stand-in asks it (to
//                      it alone) as it is itself asked to end, or at the
//                      stream's end, and waits for it; a second request while
//                      it finishes ends it at once without the index, as an
//                      "Immediate exit requested" leaves a video without its
//                      index
//   STANDIN_HOLD_VIDEO (live) make the video at the start, empty until
//                      ffmpeg writes it, and hold it open while recording, as a
//                      recorder that merges as it goes does
//   STANDIN_MERGE_AFTER_MS  (vod) after the last progress line (all of it
//                      fetched), take that many milliseconds to merge before
//                      the video is there; asked to end meanwhile, it saves
//                      the video at once and ends as usual
//   STANDIN_OPEN_TRACKS  (hold) write these subtitle tracks (languages, by
//                      commas) beside the video from the start, holding them
//                      open while it runs
//   STANDIN_FIRST_PROGRESS_AFTER_MS  wait that long after loading the address,
//                      before anything else
//   STANDIN_PLAIN_PROGRESS  (vod, hold, live) tell progress in lines of neither
//                      known form
//   STANDIN_WRITE_VIDEO  (vod) "held": make the video first, where it goes, and
//                      hold it open while telling progress; "part": make it as
//                      <tmp-dir>/<save-name>/merged.part, or carry on with the
//                      one an earlier run left there, hold that open while
//                      telling progress, then move it into place; "part-cut":
//                      the same, but give up before the move, leaving the part
//   STANDIN_CUT_VIDEO  cut every video it makes to that many bytes, as a merge
//                      the disk cut short leaves it (an mp4 without the index
//                      its end holds)
//   STANDIN_NO_SPACE   (vod) say as it merges that the disk is full, in the
//                      system's words the downloader passes on
// The video is made for real with ffmpeg when the address is a web address or
// an existing file; otherwise a placeholder file is written. It works in
// <tmp-dir>/<save-name>/ and, with --del-after-done=True, removes that folder
// and all it holds once the video is made, as the downloader does.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ftw.h>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::string env(const char *name, const char *fallback = "")
{
    const char *v = std::getenv(name);
    return v ? v : fallback;
}

bool startsWith(const std::string &s, const std::string &prefix)
{
    return s.compare(0, prefix.size(), prefix) == 0;
}

bool isTrue(std::string v)
{
    for (auto &c : v)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return v == "true";
}

bool exists(const std::string &path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

void say(const std::string &text)
{
    // Output nobody reads any more (the program's end of the pipe is gone)
    // is dropped, as a console program that ignores a broken pipe does.
    [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, text.data(), text.size());
}

void pauseMs(int ms)
{
    ::usleep(static_cast<useconds_t>(ms) * 1000);
}

// In a forked child: lets go of the stand-in's pipes (standard error too,
// unless kept), so that their end is seen as soon as the stand-in ends.
void dropPipes(bool keepErrors)
{
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, STDIN_FILENO);
    ::dup2(null, STDOUT_FILENO);
    if (!keepErrors)
        ::dup2(null, STDERR_FILENO);
}

[[noreturn]] void execute(const std::vector<std::string> &argv)
{
    std::vector<char *> args;
    for (const auto &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
}

int run(const std::vector<std::string> &argv)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        dropPipes(true);
        execute(argv);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A live playlist never ends, so a recording takes only its first seconds.
void makeVideo(const std::string &address, const std::string &path, bool live = false)
{
    if (startsWith(address, "http://") || startsWith(address, "https://") || exists(address)) {
        const std::string ffmpeg = env("STANDIN_FFMPEG", "ffmpeg");
        const std::string format = path.size() > 3 && path.compare(path.size() - 3, 3, ".ts") == 0 ? "mpegts" : "mp4";
        std::vector<std::string> args = {ffmpeg, "-nostdin", "-loglevel", "error", "-y"};
        if (live)
            args.insert(args.end(), {"-live_start_index", "0"});
        args.insert(args.end(), {"-i", address});
        if (live)
            args.insert(args.end(), {"-t", "1"});
        args.insert(args.end(), {"-c", "copy", "-f", format, path});
        if (run(args) == 0) {
            if (const std::string cut = env("STANDIN_CUT_VIDEO"); !cut.empty())
                (void)!::truncate(path.c_str(), std::atoll(cut.c_str()));
            return;
        }
        say("ERROR: ffmpeg could not read the stream\n");
        return;
    }
    FILE *f = std::fopen(path.c_str(), "wb");
    if (f) {
        std::fputs("placeholder video\n", f);
        std::fclose(f);
    }
}

void writePidFile(const std::string &pidFile, pid_t pid)
{
    const std::string tmp = pidFile + ".part";
    if (FILE *f = std::fopen(tmp.c_str(), "w")) {
        std::fprintf(f, "%d\n", static_cast<int>(pid));
        std::fclose(f);
        std::rename(tmp.c_str(), pidFile.c_str());
    }
}

// Its input does not matter, only that it runs as long as the recording.
void startMerger(const std::string &pidFile)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        dropPipes(false);
        // Ends by itself at last, so that a failed test leaves nothing behind.
        execute({env("STANDIN_FFMPEG", "ffmpeg"), "-nostdin", "-loglevel", "error", "-re", "-f", "lavfi", "-i",
                 "testsrc=size=64x64:rate=5", "-t", "120", "-f", "null", "-"});
    }
    if (pid > 0)
        writePidFile(pidFile, pid);
}

// Where the helper notes the requests to end it ignores; -1 for nowhere.
int helperTerms = -1;

void noteTerm(int)
{
    if (helperTerms >= 0)
        (void)!::write(helperTerms, "TERM\n", 5);
}

void spawnGrandchild(const std::string &pidFile)
{
    const std::string leaves = env("STANDIN_HELPER_LEAVES");
    const bool orphan = leaves == "orphan";
    const pid_t pid = ::fork();
    if (pid == 0) {
        dropPipes(false);
        if (leaves == "group")
            ::setpgid(0, 0);
        else if (leaves == "session" || orphan)
            ::setsid();
        if (orphan && ::fork() != 0)
            ::_exit(0);
        // Only the stand-in itself writes on after the request to end.
        if (!env("STANDIN_HELPER_IGNORES_TERM").empty() && !env("STANDIN_HELPER_TERMS_FILE").empty()) {
            helperTerms = ::open(env("STANDIN_HELPER_TERMS_FILE").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC,
                                 0644);
            struct sigaction action = {};
            action.sa_handler = noteTerm;
            ::sigaction(SIGTERM, &action, nullptr);
        } else if (!env("STANDIN_HELPER_IGNORES_TERM").empty())
            std::signal(SIGTERM, SIG_IGN);
        else if (env("STANDIN_IGNORE_TERM").empty())
            std::signal(SIGTERM, SIG_DFL);
        // Told once it is set up: a request to end that comes then finds it so.
        writePidFile(pidFile, ::getpid());
        // Ends by itself at last, so that a failed test leaves nothing behind.
        ::alarm(120);
        for (;;)
            ::pause();
    }
    if (orphan)
        ::waitpid(pid, nullptr, 0);
}

volatile std::sig_atomic_t muxerTerms = 0;

void onMuxerTerm(int)
{
    ++muxerTerms;
}

// Writes the recording of `address` into `video` as it goes, and the rest
// with its index (an mp4's "moov", at its end) last, once asked to end:
// `finishMs` later, unless asked again meanwhile. What it writes is made in
// `work` first.
pid_t startMuxer(const std::string &address, const std::string &video, const std::string &work, int finishMs)
{
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    dropPipes(false);
    // Ends by itself at last, so that a failed test leaves nothing behind.
    ::alarm(120);
    const std::string whole = work + "/muxed.mp4";
    makeVideo(address, whole, true);
    std::string media;
    if (FILE *made = std::fopen(whole.c_str(), "rb")) {
        char block[65536];
        for (size_t n; (n = std::fread(block, 1, sizeof block, made)) > 0;)
            media.append(block, n);
        std::fclose(made);
    }
    // Its index stands last, after the media: size, then "moov".
    const size_t moov = media.rfind("moov");
    const size_t index = moov != std::string::npos && moov >= 4 ? moov - 4 : media.size();
    struct sigaction action = {};
    action.sa_handler = onMuxerTerm;
    ::sigaction(SIGTERM, &action, nullptr);
    FILE *f = std::fopen(video.c_str(), "wb");
    if (!f)
        ::_exit(1);
    const size_t step = index / 16 + 1;
    size_t written = 0;
    while (muxerTerms == 0) {
        const size_t n = std::min(step, index - written);
        written += std::fwrite(media.data() + written, 1, n, f);
        std::fflush(f);
        pauseMs(50);
    }
    for (int waited = 0; waited < finishMs && muxerTerms < 2; waited += 10)
        pauseMs(10);
    if (muxerTerms >= 2)
        ::_exit(255);
    std::fwrite(media.data() + written, 1, media.size() - written, f);
    std::fclose(f);
    ::_exit(0);
}

int removeEntry(const char *path, const struct stat *, int, struct FTW *)
{
    return ::remove(path);
}

void removeTree(const std::string &path)
{
    ::nftw(path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

volatile std::sig_atomic_t termRequested = 0;

void onTerm(int)
{
    termRequested = 1;
}

// What a downloader does that finishes the segment under way when asked to end.
int writeAfterTerm(const std::string &work, int ms)
{
    for (int elapsed = 0, n = 0; elapsed < ms; elapsed += 20, ++n) {
        ::mkdir(work.c_str(), 0755);
        if (FILE *f = std::fopen((work + "/late_" + std::to_string(n) + ".ts").c_str(), "w")) {
            std::fputs("late segment\n", f);
            std::fclose(f);
        }
        pauseMs(20);
    }
    return 0;
}

// What a file of the program held when this download was asked to end.
void recordAtTerm()
{
    const std::string record = env("STANDIN_TERM_RECORD");
    if (record.empty())
        return;
    const std::string part = record + ".part";
    FILE *to = std::fopen(part.c_str(), "wb");
    if (!to)
        return;
    if (FILE *from = std::fopen(env("STANDIN_TERM_LOOK_AT").c_str(), "rb")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, from)) > 0;)
            std::fwrite(buffer, 1, n, to);
        std::fclose(from);
    }
    std::fclose(to);
    std::rename(part.c_str(), record.c_str());
}

// Subtitle tracks go beside the video, named after it: those of the
// languages (by commas) of the variable `languagesFrom`, left open.
std::vector<FILE *> openSubtitles(const std::string &saveDir, const std::string &saveName, const char *languagesFrom)
{
    std::vector<FILE *> files;
    const std::string languages = env(languagesFrom);
    for (size_t from = 0; from < languages.size();) {
        size_t comma = languages.find(',', from);
        if (comma == std::string::npos)
            comma = languages.size();
        const std::string language = languages.substr(from, comma - from);
        if (FILE *f = std::fopen((saveDir + "/" + saveName + "." + language + ".srt").c_str(), "w")) {
            std::fprintf(f, "1\n00:00:00,000 --> 00:00:01,000\nsubtitle %s\n", language.c_str());
            std::fflush(f);
            files.push_back(f);
        }
        from = comma + 1;
    }
    return files;
}

void writeSubtitles(const std::string &saveDir, const std::string &saveName)
{
    for (FILE *f : openSubtitles(saveDir, saveName, "STANDIN_SUBTITLES"))
        std::fclose(f);
}

void vodProgress(int i, int total)
{
    char line[256];
    const double percent = 100.0 * i / total;
    if (!env("STANDIN_PLAIN_PROGRESS").empty())
        std::snprintf(line, sizeof line, "Segments: %d of %d done\n", i, total);
    else
        std::snprintf(line, sizeof line,
                      "Vid 1280x720 | 1 Mbps ----- %d/%d  %.2f%%  %.2fMB/%.2fMB  %.2fMBps 00:00:%02d\n", i, total,
                      percent, 0.5 * i, 0.5 * total, 2.5, total - i);
    say(line);
}

} // namespace

int main(int argc, char **argv)
{
    // Recording goes on when the program's end of the output pipe is gone.
    std::signal(SIGPIPE, SIG_IGN);
    std::string address, saveDir = ".", saveName = "video", tmpDir;
    bool binaryMerge = false, realTimeMerge = false, delAfterDone = false;
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const auto &a : args) {
        const auto eq = a.find('=');
        const std::string name = a.substr(0, eq);
        const std::string value = eq == std::string::npos ? "" : a.substr(eq + 1);
        if (!startsWith(a, "-")) {
            if (address.empty())
                address = a;
        } else if (name == "--save-dir") {
            saveDir = value;
        } else if (name == "--save-name") {
            saveName = value;
        } else if (name == "--tmp-dir") {
            tmpDir = value;
        } else if (name == "--binary-merge") {
            binaryMerge = isTrue(value);
        } else if (name == "--live-real-time-merge") {
            realTimeMerge = isTrue(value);
        } else if (name == "--del-after-done") {
            delAfterDone = isTrue(value);
        }
    }

    if (const std::string file = env("STANDIN_ARGS_FILE"); !file.empty()) {
        if (FILE *f = std::fopen(file.c_str(), "w")) {
            for (const auto &a : args)
                std::fprintf(f, "%s\n", a.c_str());
            std::fclose(f);
        }
    }
    if (const std::string file = env("STANDIN_ENV_FILE"); !file.empty()) {
        if (FILE *f = std::fopen(file.c_str(), "w")) {
            char cwd[4096] = {0};
            ::getcwd(cwd, sizeof cwd);
            const char *keep = std::getenv("RE_KEEP_IMAGE_SEGMENTS");
            rlimit files{};
            ::getrlimit(RLIMIT_NOFILE, &files);
            std::fprintf(f, "RE_KEEP_IMAGE_SEGMENTS=%s\ncwd=%s\nnofile=%llu\n", keep ? keep : "<unset>", cwd,
                         static_cast<unsigned long long>(files.rlim_cur));
            std::fclose(f);
        }
    }
    const int writeAfterTermMs = std::atoi(env("STANDIN_WRITE_AFTER_TERM", "0").c_str());
    const bool mergeOnTerm = !env("STANDIN_MERGE_ON_TERM").empty();
    const int mergeAtEndMs = std::atoi(env("STANDIN_MERGE_AT_END_MS", "-1").c_str());
    const int muxerFinishMs = std::atoi(env("STANDIN_MUXER_FINISH_MS", "-1").c_str());
    const int mergeAfterMs = std::atoi(env("STANDIN_MERGE_AFTER_MS", "0").c_str());
    if (!env("STANDIN_IGNORE_TERM").empty()) {
        std::signal(SIGTERM, SIG_IGN);
    } else if (writeAfterTermMs > 0 || mergeOnTerm || mergeAtEndMs >= 0 || muxerFinishMs >= 0 || mergeAfterMs > 0
               || !env("STANDIN_TERM_RECORD").empty()) {
        struct sigaction action = {};
        action.sa_handler = onTerm;
        ::sigaction(SIGTERM, &action, nullptr);
    }
    if (const std::string file = env("STANDIN_GRANDCHILD_PID_FILE"); !file.empty())
        spawnGrandchild(file);

    const std::string scenario = env("STANDIN_SCENARIO", "vod");
    const int exitCode = std::atoi(env("STANDIN_EXIT_CODE", "0").c_str());
    const bool live = scenario == "live";
    const std::string video = saveDir + "/" + saveName + ((live ? realTimeMerge : binaryMerge) ? ".ts" : ".mp4");
    const std::string work = (tmpDir.empty() ? saveDir : tmpDir) + "/" + saveName;
    // Asked to end: what a downloader does before it goes.
    const auto endOnTerm = [&] {
        recordAtTerm();
        if (mergeOnTerm) {
            FILE *f = std::fopen(video.c_str(), "ab");
            if (f) {
                std::fputs("merged as it stopped\n", f);
                std::fclose(f);
            }
            writeSubtitles(saveDir, saveName);
        }
        return writeAfterTerm(work, writeAfterTermMs);
    };
    if (scenario == "notfound") {
        say("N_z3i8ZE-RE stand-in\nERROR: The remote server returned an error: (404) Not Found.\n");
        return 1;
    }
    ::mkdir(work.c_str(), 0755);
    if (FILE *f = std::fopen((work + "/segment_0.part").c_str(), "w"))
        std::fclose(f);

    say("N_z3i8ZE-RE stand-in\nINFO : Loading URL: " + address + "\n");
    pauseMs(std::atoi(env("STANDIN_FIRST_PROGRESS_AFTER_MS", "0").c_str()));

    if (scenario == "fail") {
        // The reason stands a few lines above the end, as the downloader has it.
        say("ERROR: Could not load the stream\n");
        say("INFO : Cleaning up\nINFO : Done\n");
        return env("STANDIN_EXIT_CODE").empty() ? 1 : exitCode;
    }
    if (scenario == "crash") {
        say("INFO : Start downloading\n");
        std::signal(SIGSEGV, SIG_DFL);
        ::raise(SIGKILL);
    }
    if (scenario == "live") {
        const bool mergesAtEnd = !realTimeMerge && mergeAtEndMs >= 0;
        // Without real-time merging the segments become the video only at the end.
        // The merge is a helper it starts once asked to end, as a downloader
        // runs its muxer then: one that a SIGTERM ends, which only the end's
        // own grace may kill.
        const auto mergeAtEnd = [&] {
            const pid_t merger = ::fork();
            if (merger == 0) {
                std::signal(SIGTERM, SIG_DFL);
                pauseMs(mergeAtEndMs);
                makeVideo(address, video, true);
                ::_exit(0);
            }
            int status = 0;
            if (merger > 0)
                while (::waitpid(merger, &status, 0) < 0 && errno == EINTR) {
                }
        };
        const pid_t muxer = muxerFinishMs >= 0 ? startMuxer(address, video, work, muxerFinishMs) : -1;
        // Asked once, by its downloader, and waited for.
        const auto endMuxer = [&] {
            if (muxer <= 0)
                return;
            ::kill(muxer, SIGTERM);
            int status = 0;
            while (::waitpid(muxer, &status, 0) < 0 && errno == EINTR) {
            }
        };
        FILE *held = !env("STANDIN_HOLD_VIDEO").empty() ? std::fopen(video.c_str(), "ab") : nullptr;
        if (!mergesAtEnd && muxer < 0)
            makeVideo(address, video, true);
        if (const std::string file = env("STANDIN_MERGER_PID_FILE"); !file.empty())
            startMerger(file);
        const int lines = std::atoi(env("STANDIN_LIVE_LINES", "0").c_str());
        for (int i = 1;; ++i) {
            if (termRequested) {
                if (mergesAtEnd)
                    mergeAtEnd();
                endMuxer();
                if (held)
                    std::fclose(held);
                return endOnTerm();
            }
            if (lines > 0 && i > lines) {
                if (mergesAtEnd)
                    mergeAtEnd();
                endMuxer();
                if (held)
                    std::fclose(held);
                say("INFO : Done\n");
                return exitCode;
            }
            char line[160];
            if (!env("STANDIN_PLAIN_PROGRESS").empty())
                std::snprintf(line, sizeof line, "Recorded: %d segments\n", i);
            else
                std::snprintf(line, sizeof line, "%02dm%02ds/10m00s %d/120 Recording  %d%% -\n", i / 60, i % 60, i,
                              i % 100);
            say(line);
            pauseMs(100);
        }
    }
    if (scenario == "hold") {
        const std::vector<FILE *> tracks = openSubtitles(saveDir, saveName, "STANDIN_OPEN_TRACKS");
        for (int i = 1;; ++i) {
            if (termRequested) {
                for (FILE *f : tracks)
                    std::fclose(f);
                return endOnTerm();
            }
            vodProgress(i % 100, 100);
            pauseMs(100);
        }
    }
    if (scenario == "warn") {
        say("WARN : Segment 3 was retried\n 3/10  30.00%  1.50MB/5.00MB  2.50MBps 00:00:07\n");
        pauseMs(50);
        makeVideo(address, video);
        return exitCode;
    }
    if (scenario == "utf8") {
        // One character cut between two writes.
        say("Titel: caf\xc3");
        pauseMs(150);
        say("\xa9 fertig\n");
        makeVideo(address, video);
        return exitCode;
    }

    const int total = 3;
    const std::string writeVideo = env("STANDIN_WRITE_VIDEO");
    if (!writeVideo.empty()) {
        // Held open while it tells its progress, long enough to be seen.
        const bool viaPart = startsWith(writeVideo, "part");
        const std::string file = viaPart ? work + "/merged.part" : video;
        if (!exists(file))
            makeVideo(address, file);
        FILE *held = std::fopen(file.c_str(), "ab");
        for (int i = 1; i <= total * 4; ++i) {
            vodProgress(i, total * 4);
            pauseMs(150);
        }
        if (held)
            std::fclose(held);
        if (writeVideo == "part-cut") {
            say("ERROR: The connection was cut\n");
            return 1;
        }
        if (viaPart)
            std::rename(file.c_str(), video.c_str());
        std::remove((work + "/segment_0.part").c_str());
        ::rmdir(work.c_str());
        say("INFO : Done\n");
        return exitCode;
    }
    for (int i = 1; i <= total; ++i) {
        vodProgress(i, total);
        pauseMs(30);
    }
    // Asked to end, it saves what it has fetched: all of it.
    for (int waited = 0; waited < mergeAfterMs && !termRequested; waited += 10)
        pauseMs(10);
    if (scenario == "empty") {
        // A full disk: the video is opened but nothing could be written, and
        // the segments stay where they were downloaded.
        if (FILE *f = std::fopen(video.c_str(), "wb"))
            std::fclose(f);
        say("INFO : Done\n");
        return exitCode;
    }
    if (!env("STANDIN_NO_SPACE").empty())
        say("ERROR: Merging failed: No space left on device : '" + video + "'\n");
    if (scenario != "novideo") {
        makeVideo(address, video);
        writeSubtitles(saveDir, saveName);
    }
    std::remove((work + "/segment_0.part").c_str());
    if (delAfterDone)
        removeTree(work);
    else
        ::rmdir(work.c_str());
    say("INFO : Done\n");
    return exitCode;
}
