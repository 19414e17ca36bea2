"""Slow clients against a server on 127.0.0.1, with a well-behaved client beside them.

Usage: slow_clients.py PORT SERVER_PID [CONNECTIONS] [SECONDS]

CONNECTIONS clients (default 500) each send a request one byte a second. Meanwhile one
client asks for a reading page twice a second. Prints how many slow connections the server
closed and after how long, the good client's answers and worst latency, and the server's
resident memory before, during and after. Stops by itself after SECONDS (default 20).
"""
import asyncio
import sys
import time

REQUEST = b"GET /more-apps/ HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: slow\r\n\r\n"
PAGE = "/apps/readingsurl/readingdataMTIsL3NvbHRhcmluLHRydWUsZW4="


def rss_kib(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


async def slow(port, deadline, closed_after):
    start = time.monotonic()
    try:
        reader, writer = await asyncio.open_connection("127.0.0.1", port)
    except OSError:
        closed_after.append(0.0)
        return
    try:
        for byte in REQUEST:
            if time.monotonic() > deadline:
                return
            writer.write(bytes([byte]))
            await writer.drain()
            try:
                data = await asyncio.wait_for(reader.read(1), timeout=1.0)
                if not data:
                    closed_after.append(time.monotonic() - start)
                    return
            except asyncio.TimeoutError:
                pass
    except (ConnectionError, OSError):
        closed_after.append(time.monotonic() - start)
    finally:
        writer.close()


async def good(port, deadline, results):
    while time.monotonic() < deadline:
        start = time.monotonic()
        try:
            reader, writer = await asyncio.open_connection("127.0.0.1", port)
            writer.write(("GET %s HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n" % PAGE).encode())
            await writer.drain()
            data = await asyncio.wait_for(reader.read(), timeout=5.0)
            writer.close()
            ok = data.startswith(b"HTTP/1.1 200")
        except (OSError, asyncio.TimeoutError):
            ok = False
        results.append((ok, time.monotonic() - start))
        await asyncio.sleep(0.5)


async def main():
    port, pid = int(sys.argv[1]), int(sys.argv[2])
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 500
    seconds = float(sys.argv[4]) if len(sys.argv) > 4 else 20
    deadline = time.monotonic() + seconds
    before = rss_kib(pid)
    closed_after, results = [], []
    tasks = [asyncio.create_task(slow(port, deadline, closed_after)) for _ in range(count)]
    tasks.append(asyncio.create_task(good(port, deadline, results)))
    await asyncio.sleep(min(5, seconds / 2))
    during = rss_kib(pid)
    await asyncio.gather(*tasks)
    after = rss_kib(pid)
    answered = sum(1 for ok, _ in results if ok)
    worst = max((t for _, t in results), default=0)
    cut = sorted(closed_after)
    print("slow clients: %d connections sending a byte a second for %.0f s" % (count, seconds))
    print("  closed by the server: %d (after %.1f to %.1f s)" %
          (len(cut), cut[0] if cut else 0, cut[-1] if cut else 0))
    print("  other client: %d of %d pages answered, worst %.1f ms" %
          (answered, len(results), worst * 1000))
    print("  server memory (RSS): %d KiB before, %d KiB during, %d KiB after" % (before, during, after))


asyncio.run(main())
