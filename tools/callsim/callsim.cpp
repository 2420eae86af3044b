// callsim: stands in for the caller-ID box. It opens a pseudo-terminal, prints the device path
// to give the program as "cihaz" (first line of standard output), and sends one frame per call in
// the box's format: "L" + line digit, eleven characters of date and time, the number, a carriage
// return.
//
//   callsim [--path-file FILE] [--rate N] [--file FILE] [--line D] [--crlf]
//
// Calls come from typed lines ("05321234567" rings line 1, "2 05321234567" rings line 2), from
// the lines of --file, or from a built-in list of numbers at --rate calls a minute. The emulator
// runs until it is interrupted, also after standard input ends.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <poll.h>
#include <pty.h>
#include <random>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace
{

volatile std::sig_atomic_t stopRequested = 0;

void onSignal(int)
{
    stopRequested = 1;
}

struct Options {
    std::string pathFile;
    std::string file;
    double rate = 0; // calls a minute; 0: only typed lines (and --file at one a second)
    char line = '1';
    bool crlf = false;
};

[[noreturn]] void usage(const char *why)
{
    std::fprintf(stderr,
        "callsim: %s\n"
        "usage: callsim [--path-file FILE] [--rate N] [--file FILE] [--line D] [--crlf]\n",
        why);
    std::exit(2);
}

Options parse(int argc, char **argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                usage(("missing value for " + a).c_str());
            return argv[++i];
        };
        if (a == "--path-file")
            o.pathFile = value();
        else if (a == "--file")
            o.file = value();
        else if (a == "--rate")
            o.rate = std::atof(value().c_str());
        else if (a == "--line") {
            const std::string v = value();
            if (v.size() != 1)
                usage("--line takes one character");
            o.line = v[0];
        } else if (a == "--crlf")
            o.crlf = true;
        else if (a == "-h" || a == "--help")
            usage("help");
        else
            usage(("unknown option " + a).c_str());
    }
    if (o.rate < 0)
        usage("--rate must not be negative");
    return o;
}

std::string trim(const std::string &s)
{
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return std::string();
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// The eleven characters between the line id and the number: "dd.MM HH:mm".
std::string stamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm {};
    localtime_r(&now, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%d.%m %H:%M", &tm);
    return buf;
}

class Box
{
public:
    explicit Box(const Options &o)
        : m_opt(o)
    {
    }

    bool open()
    {
        termios raw {};
        cfmakeraw(&raw);
        cfsetispeed(&raw, B38400);
        cfsetospeed(&raw, B38400);
        char name[256] = {};
        if (openpty(&m_master, &m_slave, name, &raw, nullptr) != 0) {
            std::perror("callsim: openpty");
            return false;
        }
        // The emulator keeps its own slave descriptor: the terminal then outlives the program
        // closing and reopening the port, and nothing written in between is thrown away.
        m_path = name;
        return true;
    }

    const std::string &path() const { return m_path; }

    // "05321234567" or "2 05321234567"; empty lines and lines starting with '#' send nothing.
    bool sendLine(const std::string &text)
    {
        std::string t = trim(text);
        if (t.empty() || t[0] == '#')
            return true;
        char line = m_opt.line;
        const auto sp = t.find_first_of(" \t");
        if (sp == 1) {
            line = t[0];
            t = trim(t.substr(1));
        }
        return send(line, t);
    }

    bool send(char line, const std::string &number)
    {
        std::string frame = "L";
        frame += line;
        frame += stamp();
        frame += number;
        frame += '\r';
        if (m_opt.crlf)
            frame += '\n';
        size_t done = 0;
        while (done < frame.size()) {
            const ssize_t n = ::write(m_master, frame.data() + done, frame.size() - done);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                std::perror("callsim: write");
                return false;
            }
            done += static_cast<size_t>(n);
        }
        std::fprintf(stderr, "callsim: L%c %s\n", line, number.c_str());
        return true;
    }

private:
    const Options &m_opt;
    int m_master = -1;
    int m_slave = -1;
    std::string m_path;
};

const std::vector<std::string> builtinNumbers = {
    "05321234567",
    "05334567890",
    "05056781234",
    "02124445566",
    "03122223344",
    "05429876543",
    "05551112233",
    "02323334455",
    "05076665544",
    "05448889900",
};

bool writePathFile(const std::string &file, const std::string &path)
{
    const std::string tmp = file + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        if (!out)
            return false;
        out << path << '\n';
        if (!out)
            return false;
    }
    return std::rename(tmp.c_str(), file.c_str()) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    const Options opt = parse(argc, argv);

    struct sigaction sa {
    };
    sa.sa_handler = onSignal;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);

    Box box(opt);
    if (!box.open())
        return 1;
    if (!opt.pathFile.empty() && !writePathFile(opt.pathFile, box.path())) {
        std::fprintf(stderr, "callsim: cannot write %s: %s\n", opt.pathFile.c_str(), std::strerror(errno));
        return 1;
    }
    // The path file is complete before the path line appears, so either may be waited for.
    std::printf("%s\n", box.path().c_str());
    std::fflush(stdout);

    std::vector<std::string> fileLines;
    if (!opt.file.empty()) {
        std::ifstream in(opt.file);
        if (!in) {
            std::fprintf(stderr, "callsim: cannot read %s\n", opt.file.c_str());
            return 1;
        }
        for (std::string l; std::getline(in, l);)
            fileLines.push_back(l);
    }

    // Paced calls: the lines of --file in order, else the built-in numbers on random lines.
    const bool paced = opt.rate > 0 || !fileLines.empty();
    const double perMinute = opt.rate > 0 ? opt.rate : 60.0;
    const int intervalMs = static_cast<int>(60000.0 / perMinute);
    size_t nextFileLine = 0;
    std::mt19937 rng(static_cast<unsigned>(std::time(nullptr)));

    bool stdinOpen = true;
    std::string typed;
    timespec last {};
    clock_gettime(CLOCK_MONOTONIC, &last);

    while (!stopRequested) {
        int timeout = -1;
        if (paced) {
            timespec now {};
            clock_gettime(CLOCK_MONOTONIC, &now);
            const long elapsed = (now.tv_sec - last.tv_sec) * 1000 + (now.tv_nsec - last.tv_nsec) / 1000000;
            if (elapsed >= intervalMs) {
                bool ok;
                if (!fileLines.empty()) {
                    ok = box.sendLine(fileLines[nextFileLine]);
                    nextFileLine = (nextFileLine + 1) % fileLines.size();
                } else {
                    const std::string &number = builtinNumbers[rng() % builtinNumbers.size()];
                    ok = box.send(static_cast<char>('1' + rng() % 4), number);
                }
                if (!ok)
                    return 1;
                last = now;
                timeout = intervalMs;
            } else {
                timeout = static_cast<int>(intervalMs - elapsed);
            }
        }
        pollfd pfd { STDIN_FILENO, POLLIN, 0 };
        const int n = ::poll(&pfd, stdinOpen ? 1 : 0, timeout);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            std::perror("callsim: poll");
            return 1;
        }
        if (n == 0 || !stdinOpen)
            continue;
        char buf[512];
        const ssize_t got = ::read(STDIN_FILENO, buf, sizeof buf);
        if (got <= 0) {
            if (got < 0 && errno == EINTR)
                continue;
            // Standard input ended: keep ringing at the rate, or just keep the terminal open until
            // interrupted, so the program keeps its port.
            stdinOpen = false;
            if (!trim(typed).empty() && !box.sendLine(typed))
                return 1;
            typed.clear();
            continue;
        }
        typed.append(buf, static_cast<size_t>(got));
        for (auto nl = typed.find('\n'); nl != std::string::npos; nl = typed.find('\n')) {
            if (!box.sendLine(typed.substr(0, nl)))
                return 1;
            typed.erase(0, nl + 1);
        }
    }
    return 0;
}
