#!/usr/bin/python3
"""SMTP peer of the mail tests, on 127.0.0.1 and a free port.

Modes: clair (no TLS), starttls, smtps (TLS from the start), muet (accepts
the connection and never answers). --auth user:password offers AUTH PLAIN and
LOGIN (also in clear in mode clair). --refuser DOMAIN answers 550 to every
recipient of that domain. Each message received is written to the
folder as NNN.eml (the DATA as received) and one JSON line in enveloppes.jsonl
(mail from, recipients, TLS, login used). Once listening it prints
"PRET <port>" on its standard output.
"""
import argparse
import asyncio
import json
import os
import signal
import socket
import ssl
import sys
import threading
import time

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def port_libre():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Enregistreur:
    def __init__(self, dossier, implicite, refuse=None):
        self.dossier = dossier
        self.implicite = implicite
        self.refuse = refuse.lower() if refuse else None
        self.numero = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if self.refuse and address.lower().endswith("@" + self.refuse):
            return "550 5.1.1 Destinataire inconnu"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.numero += 1
        chemin = os.path.join(self.dossier, "%03d.eml" % self.numero)
        with open(chemin, "wb") as f:
            f.write(envelope.original_content)
        login = getattr(session, "auth_data", None) if session.authenticated else None
        if isinstance(login, bytes):
            login = login.decode("utf-8", "replace")
        ligne = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "tls": bool(self.implicite or session.ssl is not None),
            "auth": login,
            "fichier": chemin,
        }
        with open(os.path.join(self.dossier, "enveloppes.jsonl"), "a") as f:
            f.write(json.dumps(ligne) + "\n")
        return "250 OK"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--mode", choices=["clair", "starttls", "smtps", "muet"], default="clair")
    p.add_argument("--dossier", required=True)
    p.add_argument("--cert")
    p.add_argument("--cle")
    p.add_argument("--auth")
    p.add_argument("--port", type=int, default=0)
    p.add_argument("--refuser")
    a = p.parse_args()
    port = a.port or port_libre()

    # The peer never outlives the test that started it, even a crashed one.
    parent = os.getppid()

    def surveiller():
        while os.getppid() == parent:
            time.sleep(0.5)
        os._exit(0)

    threading.Thread(target=surveiller, daemon=True).start()

    if a.mode == "muet":
        s = socket.socket()
        s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        s.bind(("127.0.0.1", port))
        s.listen(8)
        print("PRET %d" % port, flush=True)
        clients = []
        while True:
            c, _ = s.accept()
            clients.append(c)  # kept open, never answered

    contexte = None
    if a.mode in ("starttls", "smtps"):
        contexte = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        contexte.load_cert_chain(a.cert, a.cle)

    utilisateurs = {}
    if a.auth:
        nom, _, mdp = a.auth.partition(":")
        utilisateurs[nom.encode()] = mdp.encode()

    def authentifier(server, session, envelope, mechanism, auth_data):
        if isinstance(auth_data, LoginPassword) and utilisateurs.get(auth_data.login) == auth_data.password:
            return AuthResult(success=True, auth_data=auth_data.login)
        return AuthResult(success=False, handled=False)

    enregistreur = Enregistreur(a.dossier, a.mode == "smtps", a.refuser)

    class Serveur(Controller):
        def factory(self):
            options = dict(hostname="pair.test", data_size_limit=0)
            if utilisateurs:
                options.update(authenticator=authentifier, auth_require_tls=(a.mode == "starttls"))
            if a.mode == "starttls":
                options.update(tls_context=contexte, require_starttls=False)
            return SMTP(self.handler, **options)

    options = {}
    if a.mode == "smtps":
        options["ssl_context"] = contexte
    serveur = Serveur(enregistreur, hostname="127.0.0.1", port=port, **options)
    serveur.start()
    print("PRET %d" % port, flush=True)
    signal.signal(signal.SIGTERM, lambda *_: (serveur.stop(), sys.exit(0)))
    while True:
        time.sleep(3600)


if __name__ == "__main__":
    main()
