#!/usr/bin/env python3
"""A local stand-in for Google's sign-in and calendar hosts, for the tests.

Started on 127.0.0.1 and a free port; the first line on stdout is
"PORT <n>". It plays the authorization endpoint (a 302 back to the loopback
redirect with a code, as the browser would see it), the token endpoint
(code exchange with PKCE checks, renewal) and the calendar list. Control
endpoints let a test script the next answer and read what was asked, with
every secret value masked.
"""
import argparse
import base64
import hashlib
import json
import secrets
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
import ssl
import uuid
from urllib.parse import parse_qsl, unquote, urlencode, urlsplit

MASQUES = {"client_secret", "code", "code_verifier", "refresh_token", "access_token", "state",
           "code_challenge", "login_hint"}


class Etat:
    def __init__(self, client_id, client_secret):
        self.verrou = threading.Lock()
        self.client_id = client_id
        self.client_secret = client_secret
        self.codes = {}           # code -> {"defi", "redirect_uri", "utilise"}
        self.acces = {}           # access token -> expired?
        self.rafraichissements = set()
        self.prochaine = None     # scripted next answer of the token or calendar endpoint
        self.refuser = False      # next consent answers error=access_denied
        self.journal = []
        self.agendas = {}         # calendar id -> {event id -> event}
        self.taille_page = 250
        self.temps_service = 0.0  # seconds spent answering calendar requests


def masquer(champs):
    return [[nom, "***" if nom in MASQUES else valeur] for nom, valeur in champs]


def defi_de(verificateur):
    empreinte = hashlib.sha256(verificateur.encode("ascii")).digest()
    return base64.urlsafe_b64encode(empreinte).decode("ascii").rstrip("=")


def boucle_locale(adresse):
    morceaux = urlsplit(adresse)
    return morceaux.scheme == "http" and morceaux.hostname in ("127.0.0.1", "localhost") and morceaux.port


# ---- The calendars: events by calendar and id, as Google keeps them. ----

HORLOGE = {"instant": None}   # a fixed "now" for created/updated, set by the tests


def maintenant_rfc3339():
    if HORLOGE["instant"]:
        return HORLOGE["instant"]
    return time.strftime("%Y-%m-%dT%H:%M:%S.000Z", time.gmtime())


def lire_instant(texte):
    """An RFC 3339 text as seconds since the epoch (None when unreadable)."""
    from datetime import datetime, timezone
    try:
        t = texte.replace("Z", "+00:00")
        return datetime.fromisoformat(t).astimezone(timezone.utc).timestamp()
    except Exception:
        return None


def segments_calendrier(chemin_brut):
    """(calendar, event or None, ends with "/") from the raw path, each segment decoded once."""
    prefixe = "/calendar/v3/calendars/"
    reste = chemin_brut[len(prefixe):]
    morceaux = reste.split("/")
    if len(morceaux) < 2 or morceaux[1] != "events":
        return None
    agenda = unquote(morceaux[0])
    evenement = unquote(morceaux[2]) if len(morceaux) > 2 and morceaux[2] != "" else None
    return agenda, evenement, reste.endswith("/")

class Gestionnaire(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    @property
    def etat(self):
        return self.server.etat

    def repondre(self, statut, corps=b"", type_contenu="application/json", entetes=()):
        if isinstance(corps, (dict, list)):
            corps = json.dumps(corps, ensure_ascii=False).encode("utf-8")
        self.send_response(statut)
        self.send_header("Content-Type", type_contenu)
        self.send_header("Content-Length", str(len(corps)))
        for nom, valeur in entetes:
            self.send_header(nom, valeur)
        self.end_headers()
        self.wfile.write(corps)

    def noter(self, chemin, champs, **autres):
        with self.etat.verrou:
            entree = {"methode": self.command, "chemin": chemin, "champs": masquer(champs)}
            entree.update(autres)
            self.etat.journal.append(entree)

    # The scripted answer, taken once: True when it answered (or dropped) the request.
    def scenario(self):
        with self.etat.verrou:
            prochaine = self.etat.prochaine
            if prochaine is not None and "@" in prochaine:
                reponse, methode = prochaine.split("@", 1)
                if methode != self.command:
                    return False
                prochaine = reponse
            self.etat.prochaine = None
        if prochaine is None:
            return False
        if prochaine == "sans-rafraichissement":
            self.sans_rafraichissement = True
            return False
        if prochaine.startswith("delai="):
            time.sleep(float(prochaine.split("=", 1)[1]))
            return False
        if prochaine == "aucune":
            # Silence, then a close: the client's transfer timeout ends it
            # first (a bare close at once would be retried by the client).
            time.sleep(2)
            self.close_connection = True
            return True
        self.repondre(int(prochaine), {"error": "scenario", "status": int(prochaine)})
        return True

    def do_GET(self):
        morceaux = urlsplit(self.path)
        champs = parse_qsl(morceaux.query, keep_blank_values=True)
        valeurs = dict(champs)
        if morceaux.path == "/_test/next":
            with self.etat.verrou:
                self.etat.prochaine = valeurs.get("reponse")
            return self.repondre(200, {"ok": True})
        if morceaux.path == "/_test/refuser":
            with self.etat.verrou:
                self.etat.refuser = True
            return self.repondre(200, {"ok": True})
        if morceaux.path == "/_test/expirer":
            with self.etat.verrou:
                for jeton in self.etat.acces:
                    self.etat.acces[jeton] = True
            return self.repondre(200, {"ok": True})
        if morceaux.path == "/_test/log":
            with self.etat.verrou:
                return self.repondre(200, list(self.etat.journal))
        if morceaux.path == "/_test/jeton":
            with self.etat.verrou:
                if valeurs.get("acces"):
                    self.etat.acces[valeurs["acces"]] = False
                if valeurs.get("rafraichissement"):
                    self.etat.rafraichissements.add(valeurs["rafraichissement"])
            return self.repondre(200, {"ok": True})
        if morceaux.path == "/_test/page":
            with self.etat.verrou:
                self.etat.taille_page = int(valeurs.get("taille", "250"))
            return self.repondre(200, {"ok": True})
        if morceaux.path == "/_test/evenements":
            with self.etat.verrou:
                return self.repondre(200, list(self.etat.agendas.get(valeurs.get("agenda", ""), {}).values()))
        if morceaux.path == "/_test/horloge":
            HORLOGE["instant"] = valeurs.get("instant") or None
            return self.repondre(200, {"ok": True})
        if morceaux.path == "/_test/temps":
            with self.etat.verrou:
                return self.repondre(200, {"secondes": self.etat.temps_service})
        if morceaux.path.startswith("/calendar/v3/calendars/"):
            return self.calendrier(champs, None)
        if morceaux.path == "/o/oauth2/auth":
            return self.consentement(champs, valeurs)
        if morceaux.path == "/calendar/v3/users/me/calendarList":
            return self.agendas(champs)
        self.repondre(404, {"error": "not_found"})

    def consentement(self, champs, valeurs):
        redirection = valeurs.get("redirect_uri", "")
        self.noter("/o/oauth2/auth", champs)
        if (valeurs.get("client_id") != self.etat.client_id or not boucle_locale(redirection)
                or valeurs.get("code_challenge_method") != "S256" or not valeurs.get("state")
                or not valeurs.get("code_challenge") or valeurs.get("response_type") != "code"):
            return self.repondre(400, {"error": "invalid_request"})
        with self.etat.verrou:
            refuser, self.etat.refuser = self.etat.refuser, False
            if not refuser:
                code = "4/" + secrets.token_urlsafe(24)
                self.etat.codes[code] = {"defi": valeurs["code_challenge"], "redirect_uri": redirection,
                                         "utilise": False}
        if refuser:
            retour = {"error": "access_denied", "state": valeurs["state"]}
        else:
            retour = {"code": code, "state": valeurs["state"]}
        # Google writes the code's "/" as it is.
        cible = redirection + "?" + urlencode(retour, safe="/")
        self.repondre(302, b"", "text/html", [("Location", cible)])

    def agendas(self, champs):
        autorisation = self.headers.get("Authorization", "")
        self.noter("/calendar/v3/users/me/calendarList", champs,
                   porteur=autorisation.startswith("Bearer "), jeton_en_parametre="access_token" in dict(champs))
        if self.scenario():
            return
        jeton = autorisation[len("Bearer "):] if autorisation.startswith("Bearer ") else ""
        with self.etat.verrou:
            valide = jeton in self.etat.acces and not self.etat.acces[jeton]
        if not valide:
            return self.repondre(401, {"error": {"code": 401, "message": "Invalid Credentials"}})
        self.repondre(200, {"kind": "calendar#calendarList",
                            "items": [{"id": "primary", "summary": "Agenda de l'équipe"}]})

    def lire_corps(self):
        longueur = int(self.headers.get("Content-Length", "0"))
        return self.rfile.read(longueur).decode("utf-8")

    def do_PUT(self):
        self.calendrier(parse_qsl(urlsplit(self.path).query, keep_blank_values=True), self.lire_corps())

    def do_DELETE(self):
        self.calendrier(parse_qsl(urlsplit(self.path).query, keep_blank_values=True), None)

    # A change made in Google itself: the event given (JSON body) stored as is,
    # with its id, status and times, in the calendar named by "agenda".
    def poser(self, valeurs, corps):
        evenement = json.loads(corps)
        with self.etat.verrou:
            agenda = self.etat.agendas.setdefault(valeurs.get("agenda", ""), {})
            evenement.setdefault("id", uuid.uuid4().hex)
            evenement.setdefault("status", "confirmed")
            evenement.setdefault("created", maintenant_rfc3339())
            evenement.setdefault("updated", maintenant_rfc3339())
            agenda[evenement["id"]] = evenement
        self.repondre(200, evenement)

    def calendrier(self, champs, corps):
        debut = time.monotonic()
        try:
            self.servir_calendrier(champs, corps)
        finally:
            with self.etat.verrou:
                self.etat.temps_service += time.monotonic() - debut

    def servir_calendrier(self, champs, corps):
        brut = urlsplit(self.path).path
        autorisation = self.headers.get("Authorization", "")
        self.noter(brut, champs, porteur=autorisation.startswith("Bearer "),
                   jeton_en_parametre="access_token" in dict(champs))
        if self.scenario():
            return
        jeton = autorisation[len("Bearer "):] if autorisation.startswith("Bearer ") else ""
        with self.etat.verrou:
            valide = jeton in self.etat.acces and not self.etat.acces[jeton]
        if not valide:
            return self.repondre(401, {"error": {"code": 401, "message": "Invalid Credentials"}})
        morceaux = segments_calendrier(brut)
        if morceaux is None:
            return self.repondre(404, {"error": "not_found"})
        agenda_id, evenement_id, barre_finale = morceaux
        valeurs = dict(champs)
        with self.etat.verrou:
            agenda = self.etat.agendas.setdefault(agenda_id, {})
            if self.command == "GET" and evenement_id is None:
                return self.lister(agenda, valeurs)
            if self.command == "POST" and evenement_id is None:
                evenement = json.loads(corps or "{}")
                if not evenement.get("id"):
                    evenement["id"] = uuid.uuid4().hex
                evenement["created"] = evenement["updated"] = maintenant_rfc3339()
                evenement["status"] = "confirmed"
                agenda[evenement["id"]] = evenement
                return self.repondre(200, evenement)
            existant = agenda.get(evenement_id)
            if existant is None:
                return self.repondre(404, {"error": {"code": 404, "message": "Not Found"}})
            if self.command == "GET":
                return self.repondre(200, existant)
            if self.command == "DELETE":
                if existant.get("status") == "cancelled":
                    return self.repondre(410, {"error": {"code": 410, "message": "Resource has been deleted"}})
                existant["status"] = "cancelled"
                existant["updated"] = maintenant_rfc3339()
                return self.repondre(204, b"")
            if self.command == "PUT":
                nouveau = json.loads(corps or "{}")
                nouveau["id"] = evenement_id
                nouveau["created"] = existant.get("created", maintenant_rfc3339())
                nouveau["updated"] = maintenant_rfc3339()
                nouveau["status"] = "confirmed"
                agenda[evenement_id] = nouveau
                return self.repondre(200, nouveau)
        self.repondre(405, {"error": "method"})

    # Called with the lock held.
    def lister(self, agenda, valeurs):
        seuil = lire_instant(valeurs.get("updatedMin", "")) if "updatedMin" in valeurs else None
        filtre = None
        for nom, valeur in parse_qsl(urlsplit(self.path).query, keep_blank_values=True):
            if nom == "privateExtendedProperty" and "=" in valeur:
                filtre = valeur.split("=", 1)
        choisis = []
        for evenement in agenda.values():
            if seuil is not None and (lire_instant(evenement.get("updated", "")) or 0) < seuil:
                continue
            if filtre is not None:
                prives = evenement.get("extendedProperties", {}).get("private", {})
                if prives.get(filtre[0]) != filtre[1]:
                    continue
            choisis.append(evenement)
        debut = int(valeurs.get("pageToken", "0") or "0")
        page = choisis[debut:debut + self.etat.taille_page]
        reponse = {"kind": "calendar#events", "items": page}
        if debut + self.etat.taille_page < len(choisis):
            reponse["nextPageToken"] = str(debut + self.etat.taille_page)
        return self.repondre(200, reponse)

    def do_POST(self):
        morceaux = urlsplit(self.path)
        corps = self.lire_corps()
        if morceaux.path == "/_test/poser":
            return self.poser(dict(parse_qsl(morceaux.query)), corps)
        if morceaux.path.startswith("/calendar/v3/calendars/"):
            return self.calendrier(parse_qsl(morceaux.query, keep_blank_values=True), corps)
        champs = parse_qsl(corps, keep_blank_values=True)
        if morceaux.path != "/oauth2/v3/token":
            return self.repondre(404, {"error": "not_found"})
        valeurs = dict(champs)
        with self.etat.verrou:
            consentements = [c["redirect_uri"] for c in self.etat.codes.values()]
        self.noter("/oauth2/v3/token", champs,
                   redirect_uri_egale=valeurs.get("redirect_uri") in consentements if "redirect_uri" in valeurs
                   else None)
        if self.scenario():
            return
        if valeurs.get("client_id") != self.etat.client_id or valeurs.get("client_secret") != self.etat.client_secret:
            return self.repondre(401, {"error": "invalid_client"})
        type_demande = valeurs.get("grant_type")
        with self.etat.verrou:
            if type_demande == "authorization_code":
                entree = self.etat.codes.get(valeurs.get("code", ""))
                if (entree is None or entree["utilise"] or valeurs.get("redirect_uri") != entree["redirect_uri"]
                        or defi_de(valeurs.get("code_verifier", "")) != entree["defi"]):
                    return self.repondre(400, {"error": "invalid_grant", "error_description": "Bad Request"})
                entree["utilise"] = True
                acces = "ya29." + secrets.token_urlsafe(24)
                rafraichissement = "1//" + secrets.token_urlsafe(24)
                self.etat.acces[acces] = False
                self.etat.rafraichissements.add(rafraichissement)
                reponse = {"access_token": acces, "expires_in": 3600, "refresh_token": rafraichissement,
                           "scope": "https://www.googleapis.com/auth/calendar", "token_type": "Bearer"}
                if getattr(self, "sans_rafraichissement", False):
                    del reponse["refresh_token"]
            elif type_demande == "refresh_token":
                if valeurs.get("refresh_token") not in self.etat.rafraichissements or "redirect_uri" in valeurs:
                    return self.repondre(400, {"error": "invalid_grant", "error_description": "Bad Request"})
                acces = "ya29." + secrets.token_urlsafe(24)
                self.etat.acces[acces] = False
                reponse = {"access_token": acces, "expires_in": 3600,
                           "scope": "https://www.googleapis.com/auth/calendar", "token_type": "Bearer"}
            else:
                return self.repondre(400, {"error": "unsupported_grant_type"})
        self.repondre(200, reponse)


def main():
    arguments = argparse.ArgumentParser()
    arguments.add_argument("--client-id", required=True)
    arguments.add_argument("--client-secret", required=True)
    arguments.add_argument("--cert")
    arguments.add_argument("--cle")
    options = arguments.parse_args()
    serveur = ThreadingHTTPServer(("127.0.0.1", 0), Gestionnaire)
    if options.cert:
        contexte = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        contexte.load_cert_chain(options.cert, options.cle)
        serveur.socket = contexte.wrap_socket(serveur.socket, server_side=True)
    serveur.daemon_threads = True
    serveur.etat = Etat(options.client_id, options.client_secret)
    print("PORT %d" % serveur.server_address[1], flush=True)
    try:
        serveur.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
