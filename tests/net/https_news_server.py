#!/usr/bin/env python3
"""A local HTTPS server for the news ticker's tests, on 127.0.0.1 only.

Usage: https_news_server.py WORKDIR

Makes a throwaway certificate authority and two server certificates with openssl in WORKDIR,
then serves WORKDIR/www on two ports: the first with a certificate for 127.0.0.1, the second
with one for another host. Prints "READY <port> <wrong-host port> <CA file>" and serves until
its standard input closes, so it never outlives the test that started it.

Besides the files, these paths answer as the tests need:
  /slow             headers at once, the body only after 30 s
  /huge             8 MiB with a Content-Length
  /huge-stream      8 MiB without a length, ended by closing the connection
  /headers          the request's headers as the body
  /redirect-http    a redirect to the same server over plain http
  /redirect-https   a redirect to /good.txt on the same server
"""

import http.server
import os
import ssl
import subprocess
import sys
import threading
import time

HUGE = 8 << 20


def openssl(*args, cwd):
    subprocess.run(["openssl", *args], cwd=cwd, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_certificates(workdir):
    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    openssl("req", "-x509", *ec, "-keyout", "ca.key", "-out", "ca.pem", "-days", "2",
            "-subj", "/CN=Zibbo Test CA",
            "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign", cwd=workdir)
    # The good certificate names the server by address and as localhost: wine's certificate
    # check matches host names only, not addresses.
    for name, san in (("good", "IP:127.0.0.1,DNS:localhost"),
                      ("wrong", "DNS:wrong-host.example.test")):
        cn = san.split(",")[0].split(":", 1)[1]
        openssl("req", *ec, "-keyout", f"{name}.key", "-out", f"{name}.csr",
                "-subj", f"/CN={cn}", cwd=workdir)
        with open(os.path.join(workdir, f"{name}.ext"), "w") as ext:
            ext.write(f"subjectAltName={san}\nbasicConstraints=CA:FALSE\n"
                      "extendedKeyUsage=serverAuth\n")
        openssl("x509", "-req", "-in", f"{name}.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                "-CAcreateserial", "-out", f"{name}.pem", "-days", "2",
                "-extfile", f"{name}.ext", cwd=workdir)


class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def send_body(self, body, status=200):
        self.send_response(status)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        try:
            self.answer()
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            pass

    def answer(self):
        if self.path == "/slow":
            self.send_response(200)
            self.send_header("Content-Length", "100")
            self.end_headers()
            self.wfile.flush()
            time.sleep(30)
            self.wfile.write(b"x" * 100)
        elif self.path in ("/huge", "/huge-stream"):
            self.send_response(200)
            if self.path == "/huge":
                self.send_header("Content-Length", str(HUGE))
            else:
                self.close_connection = True
            self.end_headers()
            chunk = b"12/24/2019 9:00 AM\n" * 3449  # about 64 KiB of text
            sent = 0
            while sent < HUGE:
                piece = chunk[:HUGE - sent]
                self.wfile.write(piece)
                sent += len(piece)
        elif self.path == "/headers":
            self.send_body(str(self.headers).encode())
        elif self.path == "/redirect-http":
            self.send_response(302)
            self.send_header("Location", f"http://127.0.0.1:{self.server.server_port}/good.txt")
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif self.path == "/redirect-https":
            self.send_response(302)
            self.send_header("Location", "/good.txt")
            self.send_header("Content-Length", "0")
            self.end_headers()
        else:
            super().do_GET()


def serve(workdir, cert):
    handler = lambda *args, **kwargs: Handler(*args, directory=os.path.join(workdir, "www"),
                                              **kwargs)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    # Clients that refuse the certificate end the handshake; that is what the tests want.
    server.handle_error = lambda request, address: None
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(workdir, f"{cert}.pem"),
                            os.path.join(workdir, f"{cert}.key"))
    server.socket = context.wrap_socket(server.socket, server_side=True,
                                        do_handshake_on_connect=False)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_port


def main():
    workdir = sys.argv[1]
    os.makedirs(os.path.join(workdir, "www"), exist_ok=True)
    make_certificates(workdir)
    good = serve(workdir, "good")
    wrong = serve(workdir, "wrong")
    print(f"READY {good} {wrong} {os.path.join(workdir, 'ca.pem')}", flush=True)
    sys.stdin.read()
    os._exit(0)


if __name__ == "__main__":
    main()
