#!/usr/bin/env python3
"""A scripted POP3 server on 127.0.0.1 that offers USER/PASS and no SASL
mechanism, for the tests of the clear login path. It serves the messages of
a folder (one file each, sorted by name) to the one user it knows, logs every
line it receives to journal.txt there, and prints "PRET <port>" once it
listens."""

import argparse
import os
import socketserver


def lire_messages(dossier):
    noms = sorted(n for n in os.listdir(dossier) if n.endswith(".eml"))
    messages = []
    for nom in noms:
        with open(os.path.join(dossier, nom), "rb") as f:
            messages.append(f.read())
    return messages


class Session(socketserver.StreamRequestHandler):
    def repondre(self, ligne):
        self.wfile.write(ligne + b"\r\n")

    def journal(self, ligne):
        with open(os.path.join(self.server.dossier, "journal.txt"), "ab") as f:
            f.write(ligne + b"\n")

    def handle(self):
        utilisateur = None
        connecte = False
        messages = lire_messages(self.server.dossier)
        self.repondre(b"+OK pair USER seul")
        while True:
            brut = self.rfile.readline()
            if not brut:
                return
            ligne = brut.rstrip(b"\r\n")
            self.journal(ligne)
            mots = ligne.split(b" ")
            commande = mots[0].upper()
            if commande == b"CAPA":
                self.repondre(b"+OK")
                for c in (b"USER", b"UIDL", b"TOP"):
                    self.repondre(c)
                self.repondre(b".")
            elif commande == b"USER":
                utilisateur = b" ".join(mots[1:])
                self.repondre(b"+OK")
            elif commande == b"PASS":
                if utilisateur == self.server.utilisateur and b" ".join(mots[1:]) == self.server.mot_de_passe:
                    connecte = True
                    self.repondre(b"+OK connecte")
                else:
                    self.repondre(b"-ERR refuse")
            elif commande == b"QUIT":
                self.repondre(b"+OK")
                return
            elif not connecte:
                self.repondre(b"-ERR pas connecte")
            elif commande == b"NOOP":
                self.repondre(b"+OK")
            elif commande == b"STAT":
                self.repondre(b"+OK %d %d" % (len(messages), sum(len(m) for m in messages)))
            elif commande == b"LIST" and len(mots) > 1:
                n = int(mots[1])
                self.repondre(b"+OK %d %d" % (n, len(messages[n - 1])))
            elif commande == b"UIDL" and len(mots) == 1:
                self.repondre(b"+OK")
                for i in range(len(messages)):
                    self.repondre(b"%d uid-%d" % (i + 1, i + 1))
                self.repondre(b".")
            elif commande in (b"RETR", b"TOP") and len(mots) > 1:
                n = int(mots[1])
                corps = messages[n - 1]
                if commande == b"TOP":
                    corps = corps.split(b"\r\n\r\n", 1)[0] + b"\r\n"
                self.repondre(b"+OK")
                for l in corps.split(b"\r\n"):
                    self.repondre(b"." + l if l.startswith(b".") else l)
                self.repondre(b".")
            else:
                self.repondre(b"-ERR inconnu")


class Serveur(socketserver.ThreadingTCPServer):
    allow_reuse_address = True
    daemon_threads = True


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--dossier", required=True)
    p.add_argument("--utilisateur", required=True)
    p.add_argument("--mot-de-passe", required=True)
    a = p.parse_args()
    serveur = Serveur(("127.0.0.1", 0), Session)
    serveur.dossier = a.dossier
    serveur.utilisateur = a.utilisateur.encode()
    serveur.mot_de_passe = a.mot_de_passe.encode()
    print("PRET %d" % serveur.server_address[1], flush=True)
    serveur.serve_forever()


if __name__ == "__main__":
    main()
