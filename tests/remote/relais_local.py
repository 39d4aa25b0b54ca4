#!/usr/bin/env python3
"""The relay web site in small, for Telvane's tests and for trying it by hand.

Listens on 127.0.0.1 (port 0 unless --port), prints "PORT <n>" first. Per
session id ("page"): the server side (dnlservread.php, dnlserwrite.php,
dnlservdel.php), the phone side (dnlclimain.php, simulation.php, the new
entry dnlcliwrite.php and the event form's target dnlcliwritemaj.php), and
the test controls under /_test/.

The phone's user is the one its access address named ("util"), kept in a
cookie as the relay's sign-in keeps it: the links of the pages name only the
session. The relay names that user in its part of each request, before the
first ":"; a name that would break that part (":", "|", a line break) is
refused.

Each phone request has its own id: the answer form the server loads right
after reading a request carries that id in a hidden field, and the answer
posted back goes to the phone that asked, never to another. A phone waits
10 s (/_test/delai?s= to change it); a request whose phone gave up before
the server read it is dropped, never handed to the server.
"""

import argparse
import base64
import collections
import html
import json
import socket
import sys
import threading
import time
import urllib.parse
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

verrou = threading.Condition()
file_serveur = collections.defaultdict(collections.deque)   # requests dnlservread.php gives, in order
en_attente = collections.defaultdict(dict)                   # request id -> the phone's wait
derniere_lue = {}                                            # session -> id of the request last read
reponses = collections.defaultdict(list)                     # answers received, in order
compteur = [0]
delai_telephone = [10.0]
acquittements = collections.defaultdict(int)
blocages = {}                                                # page name -> seconds to stall
jeu_formulaire = ["iso-8859-1"]


def image_provisoire(nom):
    """A PNG of one colour drawn from the picture's name (48 x 48, the list
    headings 290 x 36), so the phone's pages show where each picture goes."""
    teinte = zlib.crc32(nom.encode("utf-8"))
    couleur = bytes(((teinte >> 16) & 0x7F | 0x60, (teinte >> 8) & 0x7F | 0x60, teinte & 0x7F | 0x60))
    # The list headings are banners across the phone's width.
    largeur, hauteur = (290, 36) if nom.startswith("liste") else (48, 48)
    lignes = b"".join(b"\x00" + couleur * largeur for _ in range(hauteur))

    def bloc(genre, donnees):
        corps = genre + donnees
        return len(donnees).to_bytes(4, "big") + corps + zlib.crc32(corps).to_bytes(4, "big")

    entete = largeur.to_bytes(4, "big") + hauteur.to_bytes(4, "big") + bytes((8, 2, 0, 0, 0))
    return (b"\x89PNG\r\n\x1a\n" + bloc(b"IHDR", entete) + bloc(b"IDAT", zlib.compress(lignes))
            + bloc(b"IEND", b""))


def valeurs(requete):
    return {cle: v[0] for cle, v in urllib.parse.parse_qs(requete, keep_blank_values=True).items()}


def champs_bruts(corps):
    """name -> raw bytes of an x-www-form-urlencoded body, undecoded."""
    resultat = {}
    for paire in corps.split(b"&"):
        if not paire:
            continue
        nom, _, valeur = paire.partition(b"=")
        nom = urllib.parse.unquote_to_bytes(nom.replace(b"+", b" ")).decode("latin-1")
        resultat[nom] = urllib.parse.unquote_to_bytes(valeur.replace(b"+", b" "))
    return resultat


class Relais(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    disable_nagle_algorithm = True

    def log_message(self, *args):
        pass

    def envoyer(self, corps, genre="text/html", statut=200, cookie=None):
        if isinstance(corps, str):
            corps = corps.encode("utf-8")
        self.send_response(statut)
        self.send_header("Content-Type", genre)
        if cookie:
            self.send_header("Set-Cookie", cookie)
        self.send_header("Content-Length", str(len(corps)))
        self.end_headers()
        self.wfile.write(corps)

    def bloquer(self, page):
        secondes = blocages.get(page)
        if secondes:
            time.sleep(secondes)

    def do_GET(self):
        chemin, _, requete = self.path.partition("?")
        page = chemin.lstrip("/")
        cles = valeurs(requete)
        ident = cles.get("page", "")
        self.bloquer(page)
        if page == "dnlservread.php":
            with verrou:
                texte = "empty"
                while file_serveur[ident]:
                    ident_requete, texte_requete = file_serveur[ident].popleft()
                    attente = en_attente[ident].get(ident_requete)
                    # A phone that gave up: its request is never run.
                    if attente is not None and attente["abandon"]:
                        del en_attente[ident][ident_requete]
                        continue
                    derniere_lue[ident] = ident_requete
                    texte = texte_requete
                    break
            return self.envoyer(texte, "text/plain; charset=utf-8")
        if page == "dnlserwrite.php":
            jeu = jeu_formulaire[0]
            with verrou:
                ident_requete = derniere_lue.get(ident, "")
            formulaire = ("<html><head><meta charset=%s></head><body><form method=post "
                          "action=\"dnlserwrite.php?page=%s\"><input type=hidden name=requete value=\"%s\">"
                          "<textarea name=Reponse></textarea>"
                          "<input type=submit name=OK value=OK></form></body></html>") % (jeu, ident, ident_requete)
            return self.envoyer(formulaire.encode("latin-1"), "text/html")
        if page == "dnlservdel.php":
            with verrou:
                acquittements[ident] += 1
            return self.envoyer("ok")
        if page == "dnlclimain.php":
            return self.telephone(ident, cles)
        if page == "dnlcliwrite.php":
            return self.nouvelle_entree(ident, cles)
        if page == "simulation.php":
            # The phone's screen inside a page, as the relay's own trial page
            # shows it: the same query, kept whole and escaped.
            adresse = html.escape("dnlclimain.php?" + requete, quote=True)
            return self.envoyer("<html><head><meta charset=utf-8><title>Simulation</title></head>"
                                "<body style=\"margin:0;background:#d0d0d0\"><iframe src=\"%s\" width=390 "
                                "height=844 style=\"border:0;background:#fff;display:block;margin:8px auto\">"
                                "</iframe></body></html>" % adresse)
        if page.endswith(".png"):
            return self.envoyer(image_provisoire(page), "image/png")
        if page == "_test/queue":
            with verrou:
                file_serveur[ident].append((self.nouvel_ident(), cles.get("texte", "")))
            return self.envoyer("ok")
        if page == "_test/delai":
            delai_telephone[0] = float(cles.get("s", "10"))
            return self.envoyer("ok")
        if page == "_test/answers":
            with verrou:
                liste = list(reponses[ident])
            return self.envoyer(json.dumps(liste), "application/json")
        if page == "_test/acks":
            with verrou:
                return self.envoyer(str(acquittements[ident]))
        if page == "_test/stall":
            blocages[cles.get("page", "")] = float(cles.get("s", "0"))
            return self.envoyer("ok")
        if page == "_test/charset":
            jeu_formulaire[0] = cles.get("c", "iso-8859-1")
            return self.envoyer("ok")
        if page == "_test/down":
            self.envoyer("ok")
            threading.Thread(target=self.server.fermer, daemon=True).start()
            return None
        return self.envoyer("introuvable", statut=404)

    def utilisateur(self, cles):
        """The phone's user: the address's "util", else the sign-in cookie."""
        if "util" in cles:
            return cles["util"]
        for morceau in self.headers.get("Cookie", "").split(";"):
            nom, _, valeur = morceau.strip().partition("=")
            if nom == "util":
                return urllib.parse.unquote(valeur)
        return ""

    @staticmethod
    def nouvel_ident():
        compteur[0] += 1
        return str(compteur[0])

    @staticmethod
    def nom_admis(util):
        return util != "" and not any(c in util for c in ":|\r\n")

    def telephone(self, ident, cles):
        util = self.utilisateur(cles)
        if not self.nom_admis(util):
            return self.envoyer("<html><body>Utilisateur refusé.</body></html>", statut=403)
        texte = ("x util %s: %s" % (util, cles["Societe"])) if "Societe" in cles else ("Bonjour " + util)
        return self.servir(ident, texte, util if "util" in cles else None)

    def servir(self, ident, texte, connexion=None):
        """Queues the phone's request for the server and gives the phone the
        page the server answers for it (within the phone's wait)."""
        attendue = {"reponse": None, "abandon": False}
        with verrou:
            ident_requete = self.nouvel_ident()
            file_serveur[ident].append((ident_requete, texte))
            en_attente[ident][ident_requete] = attendue
            fin = time.time() + delai_telephone[0]
            while attendue["reponse"] is None and time.time() < fin:
                verrou.wait(fin - time.time())
            if attendue["reponse"] is None:
                # Given up: a request not read yet is dropped at the read, an
                # answer that comes later goes nowhere.
                attendue["abandon"] = True
            else:
                en_attente[ident].pop(ident_requete, None)
        if attendue["reponse"] is None:
            return self.envoyer("<html><body>Le serveur ne répond pas.</body></html>")
        cookie = None
        if connexion is not None:
            cookie = "util=%s; Path=/" % urllib.parse.quote(connexion, safe="")
        return self.envoyer(attendue["reponse"].encode("latin-1", "xmlcharrefreplace"),
                            "text/html; charset=iso-8859-1", cookie=cookie)

    def nouvelle_entree(self, ident, cles):
        """The new-entry page: one text for the company of numsoc / libsoc."""
        requete = {"page": ident, "numsoc": cles.get("numsoc", "0"), "libsoc": cles.get("libsoc", "")}
        # A viewer that never opened the access address names its user here.
        if "util" in cles:
            requete["util"] = cles["util"]
        action = html.escape("dnlcliwrite.php?" + urllib.parse.urlencode(requete), quote=True)
        societe = cles.get("libsoc", "")
        return self.envoyer((("<html><head><meta charset=iso-8859-1><title>Nouveau</title></head><body>"
                             "<form method=post action=\"%s\"><p>%s</p><textarea name=texte rows=4 cols=30>"
                             "</textarea><br><input type=submit name=OK value=Valider></form></body></html>")
                            % (action, html.escape(societe))).encode("latin-1", "xmlcharrefreplace"),
                            "text/html; charset=iso-8859-1")

    def do_POST(self):
        chemin, _, requete = self.path.partition("?")
        page = chemin.lstrip("/")
        cles = valeurs(requete)
        ident = cles.get("page", "")
        longueur = int(self.headers.get("Content-Length", "0"))
        corps = self.rfile.read(longueur)
        bruts = champs_bruts(corps)
        if page == "dnlcliwrite.php":
            return self.poster_nouvelle_entree(ident, cles, bruts)
        if page == "dnlcliwritemaj.php":
            return self.poster_evenement(ident, cles, bruts)
        if page != "dnlserwrite.php":
            return self.envoyer("introuvable", statut=404)
        octets = bruts.get("Reponse", b"")
        jeu = "utf-8" if jeu_formulaire[0].lower() == "utf-8" else "latin-1"
        texte = octets.decode(jeu, "replace").replace("Q2Q", "\"").replace("Q1Q", "'")
        ident_requete = bruts.get("requete", b"").decode("latin-1")
        with verrou:
            reponses[ident].append({"octets": base64.b64encode(octets).decode("ascii"), "texte": texte,
                                    "ok": bruts.get("OK", b"").decode("latin-1"), "requete": ident_requete})
            # The answer goes to the phone whose request it answers, if it
            # still waits.
            attendue = en_attente[ident].pop(ident_requete, None)
            if attendue is not None and not attendue["abandon"]:
                attendue["reponse"] = texte
            verrou.notify_all()
        return self.envoyer("<html><body>ok</body></html>")

    # The phone's pages are sent in ISO-8859-1: its forms come back so.
    @staticmethod
    def champ(bruts, nom):
        return bruts.get(nom, b"").decode("latin-1")

    def poster_nouvelle_entree(self, ident, cles, bruts):
        util = self.utilisateur(cles)
        if not self.nom_admis(util):
            return self.envoyer("<html><body>Utilisateur refusé.</body></html>", statut=403)
        texte = "x util %s: addevt|%s|%s|%s" % (util, self.champ(bruts, "texte"), util, cles.get("libsoc", ""))
        return self.servir(ident, texte)

    def poster_evenement(self, ident, cles, bruts):
        # The relay names its signed-in user; the form's "Utilisateur" is
        # the event's author the phone chose, a text of the phone's.
        utilisateur = self.utilisateur(cles)
        if not self.nom_admis(utilisateur):
            return self.envoyer("<html><body>Utilisateur refusé.</body></html>", statut=403)
        # One line each, so the fields keep their places; the form's token
        # goes in the seventh.
        pieces = [self.champ(bruts, nom).replace("|", " ") for nom in ("NumEvt", "Utilisateur", "Soc", "DateEvt", "Heure",
                                                                        "Jeton")]
        texte = "maj|%s: majevt|%s|%s" % (utilisateur, "|".join(pieces), self.champ(bruts, "Detail"))
        return self.servir(ident, texte)


class Serveur(ThreadingHTTPServer):
    daemon_threads = True
    # Many phones at once: their connections wait to be accepted.
    request_queue_size = 512

    def fermer(self):
        # Connections are refused from now on: the listening socket goes.
        self.socket.close()


def main():
    arguments = argparse.ArgumentParser()
    arguments.add_argument("--port", type=int, default=0)
    options = arguments.parse_args()
    serveur = Serveur(("127.0.0.1", options.port), Relais)
    print("PORT %d" % serveur.server_address[1], flush=True)
    try:
        serveur.serve_forever(poll_interval=0.1)
    except (OSError, ValueError):
        pass


if __name__ == "__main__":
    main()
