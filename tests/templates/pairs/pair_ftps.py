"""FTPS peer of the tests: explicit FTPS (AUTH TLS) on 127.0.0.1, TLS
demanded before the login and on every data connection, one account, passive
data connections, STOR into one folder. Only what an upload needs; Python's
own ssl module. Prints "PRET <port>" once it listens."""

import argparse
import os
import socket
import ssl
import sys
import threading


class Session(threading.Thread):
    def __init__(self, connexion, args, contexte):
        super().__init__(daemon=True)
        self.connexion = connexion
        self.args = args
        self.contexte = contexte
        self.tampon = b""
        self.protege = False
        self.utilisateur = None
        self.connecte = False
        self.donnees = None  # thread accepting the data connection

    def repondre(self, texte):
        self.connexion.sendall((texte + "\r\n").encode("utf-8"))

    def ligne(self):
        while b"\r\n" not in self.tampon:
            bloc = self.connexion.recv(4096)
            if not bloc:
                return None
            self.tampon += bloc
        ligne, self.tampon = self.tampon.split(b"\r\n", 1)
        return ligne.decode("utf-8", "replace")

    def ouvrir_passif(self):
        ecoute = socket.socket()
        ecoute.bind(("127.0.0.1", 0))
        ecoute.listen(1)
        resultat = {}

        def accepter():
            try:
                ecoute.settimeout(15)
                brute, _ = ecoute.accept()
                resultat["socket"] = self.contexte.wrap_socket(brute, server_side=True)
            except Exception as erreur:  # noqa: BLE001 - reported on STOR
                resultat["erreur"] = erreur
            finally:
                ecoute.close()

        fil = threading.Thread(target=accepter, daemon=True)
        fil.start()
        self.donnees = (fil, resultat)
        return ecoute.getsockname()[1]

    def stor(self, nom):
        if self.donnees is None:
            return self.repondre("425 Pas de connexion de données")
        self.repondre("150 Envoi accepté")
        fil, resultat = self.donnees
        self.donnees = None
        fil.join(20)
        donnees = resultat.get("socket")
        if donnees is None:
            return self.repondre("425 Connexion de données impossible : %r" % resultat.get("erreur"))
        contenu = b""
        try:
            while True:
                bloc = donnees.recv(65536)
                if not bloc:
                    break
                contenu += bloc
        except (ssl.SSLError, OSError):
            pass
        donnees.close()
        with open(os.path.join(self.args.dossier, os.path.basename(nom)), "wb") as fichier:
            fichier.write(contenu)
        self.repondre("226 Fichier reçu")

    def run(self):
        try:
            self.repondre("220 Pair FTPS pret")
            while True:
                ligne = self.ligne()
                if ligne is None:
                    return
                commande, _, argument = ligne.partition(" ")
                commande = commande.upper()
                if commande == "AUTH" and argument.upper() in ("TLS", "SSL"):
                    self.repondre("234 AUTH TLS accepte")
                    self.connexion = self.contexte.wrap_socket(self.connexion, server_side=True)
                    self.protege = True
                elif commande == "QUIT":
                    self.repondre("221 Au revoir")
                    return
                elif not self.protege:
                    self.repondre("530 TLS exige")
                elif commande == "USER":
                    self.utilisateur = argument
                    self.repondre("331 Mot de passe ?")
                elif commande == "PASS":
                    self.connecte = self.utilisateur == self.args.utilisateur and argument == self.args.mot_de_passe
                    self.repondre("230 Connecte" if self.connecte else "530 Identifiants refuses")
                elif not self.connecte:
                    self.repondre("530 Non connecte")
                elif commande in ("PBSZ", "PROT", "TYPE"):
                    self.repondre("200 OK")
                elif commande == "PWD":
                    self.repondre('257 "/" est le dossier courant')
                elif commande == "EPSV":
                    self.repondre("229 Mode passif etendu (|||%d|)" % self.ouvrir_passif())
                elif commande == "PASV":
                    port = self.ouvrir_passif()
                    self.repondre("227 Mode passif (127,0,0,1,%d,%d)" % (port // 256, port % 256))
                elif commande == "STOR":
                    self.stor(argument)
                else:
                    self.repondre("502 Commande non prise en charge")
        except (ssl.SSLError, OSError):
            return
        finally:
            self.connexion.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dossier", required=True)
    parser.add_argument("--utilisateur", required=True)
    parser.add_argument("--mot-de-passe", required=True)
    parser.add_argument("--cert", required=True)
    parser.add_argument("--cle", required=True)
    args = parser.parse_args()
    contexte = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    contexte.load_cert_chain(args.cert, args.cle)
    ecoute = socket.socket()
    ecoute.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    ecoute.bind(("127.0.0.1", 0))
    ecoute.listen(8)
    print("PRET %d" % ecoute.getsockname()[1], flush=True)
    while True:
        connexion, _ = ecoute.accept()
        Session(connexion, args, contexte).start()


if __name__ == "__main__":
    sys.exit(main())
