"""FTP peer of the tests: one account on 127.0.0.1 whose folder is also served
over HTTP, as the image host's public address (FTPS: pair_ftps.py).
Prints "PRET <ftp port> <http port>" once both listen."""

import argparse
import functools
import http.server
import logging
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dossier", required=True)
    parser.add_argument("--utilisateur", required=True)
    parser.add_argument("--mot-de-passe", required=True)
    args = parser.parse_args()
    logging.basicConfig(level=logging.WARNING)

    autorisations = DummyAuthorizer()
    autorisations.add_user(args.utilisateur, args.mot_de_passe, args.dossier, perm="elradfmwMT")
    gestion = FTPHandler
    gestion.authorizer = autorisations
    ftp = FTPServer(("127.0.0.1", 0), gestion)

    class Silencieux(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass

    web = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Silencieux, directory=args.dossier))
    threading.Thread(target=web.serve_forever, daemon=True).start()

    print("PRET %d %d" % (ftp.socket.getsockname()[1], web.server_address[1]), flush=True)
    ftp.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
