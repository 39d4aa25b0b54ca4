#!/usr/bin/env python3
"""A small web site for the tests, on 127.0.0.1 and a free port.

Serves the pages of a folder and writes "PORT <n>" on its standard output once
it listens. Each request is logged, one line "<path>\t<User-Agent>", in the
log file. Routes besides the folder's files:
  /cgi-bin/mainsrch?champ=<q>  the page registre/recherche-<q>.html (blanks of
                               q as "-"); "lent" waits 3 s first; a missing
                               page is a 404
  /redirige?vers=<path>        a 302 to that path
A page whose name ends with "-latin1.html" is sent as ISO-8859-1.
"""

import argparse
import http.server
import os
import sys
import time
import urllib.parse


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--racine", required=True)
    parser.add_argument("--journal", required=True)
    args = parser.parse_args()
    racine = os.path.realpath(args.racine)
    journal = open(args.journal, "a", encoding="utf-8")

    class Gestionnaire(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.0"

        def log_message(self, format, *arguments):
            pass

        def envoyer(self, code, corps=b"", type_contenu="text/html; charset=utf-8", entetes=()):
            self.send_response(code)
            self.send_header("Content-Type", type_contenu)
            self.send_header("Content-Length", str(len(corps)))
            for nom, valeur in entetes:
                self.send_header(nom, valeur)
            self.end_headers()
            self.wfile.write(corps)

        def page(self, relatif):
            chemin = os.path.realpath(os.path.join(racine, relatif.lstrip("/")))
            if not chemin.startswith(racine + os.sep) or not os.path.isfile(chemin):
                self.envoyer(404, b"<html><body>introuvable</body></html>")
                return
            with open(chemin, "rb") as fichier:
                corps = fichier.read()
            charset = "iso-8859-1" if chemin.endswith("-latin1.html") else "utf-8"
            self.envoyer(200, corps, "text/html; charset=" + charset)

        def do_GET(self):
            journal.write(self.path + "\t" + self.headers.get("User-Agent", "") + "\n")
            journal.flush()
            adresse = urllib.parse.urlsplit(self.path)
            requete = urllib.parse.parse_qs(adresse.query)
            if adresse.path == "/cgi-bin/mainsrch":
                champ = requete.get("champ", [""])[0]
                if champ == "lent":
                    time.sleep(3)
                    champ = "acme"
                self.page("registre/recherche-" + champ.replace(" ", "-") + ".html")
            elif adresse.path == "/redirige":
                self.envoyer(302, entetes=[("Location", requete.get("vers", ["/"])[0])])
            else:
                self.page(urllib.parse.unquote(adresse.path))

    serveur = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Gestionnaire)
    serveur.daemon_threads = True
    sys.stdout.write("PORT %d\n" % serveur.server_address[1])
    sys.stdout.flush()
    serveur.serve_forever()


if __name__ == "__main__":
    main()
