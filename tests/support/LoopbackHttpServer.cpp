/*
 * Runs a small Python web server as a child process for tests that need real HTTP. The constructor
 * writes the script into a temporary folder, forks, and learns the port from the child's first
 * line of output. From then on the two sides share only that folder: `put` adds files the server
 * reads on each request, and `requests` reads the log it appends to. The destructor ends the child
 * before the folder is deleted.
 */
#include "tests/support/LoopbackHttpServer.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace test {

namespace {

// Port 0 lets the system pick a free port, which is printed and flushed at once because the parent
// waits for it. Each GET is logged before it is answered, so redirects and 404s are recorded too.
// A "cut-" file of 20 bytes announces 120, then the connection closes.
constexpr const char* kScript = R"PY(import http.server, os, sys, time, urllib.parse
root = sys.argv[1]
files = os.path.join(root, "files")
slow = int(sys.argv[2])

class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        path = urllib.parse.unquote(self.path.split("?", 1)[0].split("#", 1)[0])
        with open(os.path.join(root, "requests.log"), "a") as log:
            log.write(path + "\n")
        name = path.rsplit("/", 1)[-1]
        mode = "slow" if name.startswith("slow-") else "cut" if name.startswith("cut-") else ""
        if name.startswith("moved-"):
            self.send_response(302)
            self.send_header("Location", path[: len(path) - len(name)] + name[len("moved-"):])
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        file = os.path.normpath(os.path.join(files, path.lstrip("/")))
        if not file.startswith(files + os.sep) or not os.path.isfile(file):
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        with open(file, "rb") as f:
            body = f.read()
        if mode == "slow":
            time.sleep(slow)
        self.send_response(200)
        self.send_header("Content-Length", str(len(body) + (100 if mode == "cut" else 0)))
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()
        if mode == "cut":
            self.close_connection = True

server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
server.serve_forever()
)PY";

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
    const std::filesystem::path script = dir_.write("server.py", kScript);
    std::filesystem::create_directories(dir_.path() / "files");
    int out[2];
    if (pipe(out) != 0) {
        failure_ = "no pipe";
        return;
    }
    const std::string root = dir_.path().string();
    const std::string slow = std::to_string(kSlowSeconds);
    pid_ = fork();
    if (pid_ == 0) {
        // The child's standard output becomes the pipe, so the script's `print` reaches the
        // parent.
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execlp("python3", "python3", script.c_str(), root.c_str(), slow.c_str(), static_cast<char*>(nullptr));
        // Reached only if `execlp` fails; `_exit` skips the exit handlers inherited from the test
        // process.
        _exit(127);
    }
    // While the parent held this end open, a child that died would never show as end of file in
    // the loop below.
    close(out[1]);
    if (pid_ < 0) {
        close(out[0]);
        failure_ = "cannot start python3";
        return;
    }
    std::string line;
    pollfd wait{out[0], POLLIN, 0};
    // The line may arrive in pieces, so reading goes on until the newline; each wait lasts at most
    // ten seconds.
    while (line.find('\n') == std::string::npos && poll(&wait, 1, 10000) > 0) {
        char buffer[64];
        const ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        line.append(buffer, static_cast<std::size_t>(got));
    }
    close(out[0]);
    try {
        // Text without a leading number throws, which leaves `port_` at 0 and `running()` false.
        port_ = std::stoi(line);
    } catch (...) {
        failure_ = "python3 http.server did not say its port: '" + line + "'";
    }
}

LoopbackHttpServer::~LoopbackHttpServer() {
    if (pid_ > 0) {
        // Waiting after the signal reaps the child, so it has ended by the time `dir_` is
        // destroyed.
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
}

std::string LoopbackHttpServer::url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + std::string(path);
}

void LoopbackHttpServer::put(std::string_view path, std::string_view bytes) const {
    dir_.write("files/" + std::string(path), bytes);
}

std::vector<std::string> LoopbackHttpServer::requests() const {
    std::vector<std::string> paths;
    std::ifstream in(dir_.path() / "requests.log");
    for (std::string line; std::getline(in, line);) {
        paths.push_back(line);
    }
    return paths;
}

}  // namespace test
