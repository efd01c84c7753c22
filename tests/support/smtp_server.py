#!/usr/bin/python3
# A mail server on loopback for the tests: takes every message, writes it
# (raw, plus its parts taken apart by Python's own e-mail parser) into a
# folder, and stops when its standard input closes.
#
#   smtp_server.py OUTDIR [--tls CERT KEY] [--user NAME PASSWORD]
#
# With --tls it offers STARTTLS and refuses mail before it; with --user it
# asks for that login (AUTH PLAIN/LOGIN, only after STARTTLS). It prints
# "PORT <n>" once it listens.
import email
import email.policy
import json
import os
import socket
import ssl
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


class Keeper:
    def __init__(self, out):
        self.out = out
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        folder = os.path.join(self.out, "msg%d" % self.count)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "raw.eml"), "wb") as f:
            f.write(envelope.original_content or envelope.content)
        msg = email.message_from_bytes(envelope.original_content or envelope.content, policy=email.policy.default)
        info = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "tls": session.ssl is not None,
            "login": session.authenticated,
            "headers": {k: str(v) for k, v in msg.items()},
            "attachments": [],
            "body": "",
        }
        n = 0
        for part in msg.walk():
            if part.is_multipart():
                continue
            name = part.get_filename()
            data = part.get_payload(decode=True) or b""
            if name:
                n += 1
                with open(os.path.join(folder, "att%d.bin" % n), "wb") as f:
                    f.write(data)
                info["attachments"].append(name)
            elif part.get_content_type() == "text/plain" and not info["body"]:
                info["body"] = part.get_content()
        with open(os.path.join(folder, "info.json"), "w") as f:
            json.dump(info, f)
        return "250 OK"


def main():
    args = sys.argv[1:]
    out = args.pop(0)
    cert = key = user = password = None
    while args:
        a = args.pop(0)
        if a == "--tls":
            cert, key = args.pop(0), args.pop(0)
        elif a == "--user":
            user, password = args.pop(0), args.pop(0)
    kw = {}
    if cert:
        ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        ctx.load_cert_chain(cert, key)
        kw["tls_context"] = ctx
        kw["require_starttls"] = True
    if user:

        def check(server, session, envelope, mechanism, auth_data):
            ok = auth_data.login == user.encode() and auth_data.password == password.encode()
            return AuthResult(success=ok)

        kw["authenticator"] = check
        kw["auth_required"] = True
        kw["auth_require_tls"] = True
    else:
        kw["auth_require_tls"] = True
    port = free_port()
    controller = Controller(Keeper(out), hostname="127.0.0.1", port=port, **kw)
    controller.start()
    print("PORT %d" % port, flush=True)
    try:
        sys.stdin.read()
    finally:
        controller.stop()


main()
