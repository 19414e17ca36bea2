"""An SMTP server on 127.0.0.1 for the tests: keeps each message it receives in a folder.

Usage: smtp_sink.py FOLDER [DELAY]. Prints "listening on PORT" once it accepts connections.
With DELAY (seconds) it is a slow relay: each recipient is answered that much later, before
any message is sent; it prints "recipient asked" and "recipient answered" around the wait. For each
message N it writes N.rcpt (the envelope's recipients, one a line), N.eml (the message as
received) and N.html (its HTML part, decoded). Stops on SIGTERM, and by itself after two
minutes.
"""
import asyncio
import email
import email.policy
import os
import sys

from aiosmtpd.smtp import SMTP


class Keeper:
    def __init__(self, folder, delay):
        self.folder = folder
        self.delay = delay
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if self.delay:
            print("recipient asked", flush=True)
            await asyncio.sleep(self.delay)
            print("recipient answered", flush=True)
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.folder, str(self.count))
        message = email.message_from_bytes(envelope.content, policy=email.policy.default)
        html = message.get_body(preferencelist=("html",))
        with open(base + ".html.part", "w", encoding="utf-8") as out:
            out.write(html.get_content() if html else "")
        with open(base + ".eml", "wb") as out:
            out.write(envelope.content)
        with open(base + ".rcpt.part", "w", encoding="utf-8") as out:
            out.write("\n".join(envelope.rcpt_tos) + "\n")
        os.rename(base + ".html.part", base + ".html")
        # Written last: its presence says the message is all there.
        os.rename(base + ".rcpt.part", base + ".rcpt")
        return "250 Message accepted"


async def main(folder, delay):
    keeper = Keeper(folder, delay)
    loop = asyncio.get_running_loop()
    server = await loop.create_server(lambda: SMTP(keeper), host="127.0.0.1", port=0)
    print("listening on %d" % server.sockets[0].getsockname()[1], flush=True)
    loop.call_later(120, server.close)
    async with server:
        try:
            await server.serve_forever()
        except asyncio.CancelledError:
            pass


if __name__ == "__main__":
    asyncio.run(main(sys.argv[1], float(sys.argv[2]) if len(sys.argv) > 2 else 0))
