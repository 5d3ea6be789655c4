// Downloads: how long the end of the run waits for a transfer that is still under way (a
// server that took the connection and never answers).
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/net/Download.h"

namespace {

void BM_DownloadShutdownWithATransferInFlight(benchmark::State& state) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(listener, reinterpret_cast<sockaddr*>(&address), length);
    listen(listener, 64);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
    for (auto _ : state) {
        state.PauseTiming();
        auto d = Quarn::Engine::Download::Get(url);
        // Time for the worker to connect and send the request.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        state.ResumeTiming();
        Quarn::Engine::Download::Shutdown();
        benchmark::DoNotOptimize(d->isDone());
    }
    close(listener);
}
BENCHMARK(BM_DownloadShutdownWithATransferInFlight)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
