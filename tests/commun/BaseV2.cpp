/*
 * Builds a database file by running a fixed list of SQL statements, in order, on a connection of
 * its own. The list creates the tables and then adds one company and one contact, so the result
 * holds data as well as structure. CreerBaseV2 stops at the first failure and returns false; true
 * means that each statement ran and the connection was closed.
 */
#include "BaseV2.h"

#include "core/Base.h"

namespace {
// Order matters: the tables come before the inserts that fill them. The contact's NumSoc 1 points
// at the company inserted just before it, which gets Num 1 as the first row of a new AUTOINCREMENT
// table; a company inserted ahead of it would break that link.
const char* const kTablesV2[] = {
    "CREATE TABLE Societes (Num INTEGER PRIMARY KEY AUTOINCREMENT, RaisonSociale TEXT, StatutJuridique TEXT, "
    "Adresse1 TEXT, Adresse2 TEXT, CP TEXT, Ville TEXT, Pays TEXT, APE TEXT, Siret TEXT, MaisonMere TEXT, Email TEXT, "
    "Telephone TEXT, Fax TEXT, SiteWeb TEXT, Effectif INTEGER, CA REAL, Categorie TEXT, Remarques TEXT, "
    "DateCreation TEXT, DateClient TEXT, NomContact TEXT, Free1 TEXT, Free2 TEXT, Free3 TEXT, Free4 TEXT, "
    "Free5 REAL, Free6 REAL, IP TEXT, Proprietaire TEXT, Alerte TEXT)",
    "CREATE TABLE Contacts (Num INTEGER PRIMARY KEY AUTOINCREMENT, NumSoc INTEGER, Nom TEXT, Prenom TEXT, "
    "Fonction TEXT, Service TEXT, Telephone TEXT, Mobile TEXT, Email TEXT, Remarques TEXT)",
    "CREATE TABLE Evenements (Num INTEGER PRIMARY KEY AUTOINCREMENT, NumSoc INTEGER, DateEvenement TEXT, "
    "DateCreationEvt TEXT, Utilisateur TEXT, Detail TEXT)",
    "CREATE TABLE Messages (Num INTEGER PRIMARY KEY AUTOINCREMENT, NumSoc INTEGER, DateHeure TEXT, Sujet TEXT, "
    "Contenu TEXT, Type TEXT, nomExpediteur TEXT, EmailExpediteur TEXT, NomDestinataire TEXT, "
    "EmailDestinataire TEXT, Source TEXT, Longueur INTEGER, Utilisateur TEXT, Origine TEXT, MajBase INTEGER, "
    "ResultatMAJ TEXT, Vu TEXT, IP TEXT)",
    "CREATE TABLE Finance (Num INTEGER PRIMARY KEY AUTOINCREMENT, NumSoc INTEGER, Reference TEXT, "
    "TypeDocument TEXT, DateCreation TEXT, Utilisateur TEXT, "
    "Article1 TEXT, Quantite1 REAL, Montant1 REAL, TVA1 REAL, Article2 TEXT, Quantite2 REAL, Montant2 REAL, "
    "TVA2 REAL, Article3 TEXT, Quantite3 REAL, Montant3 REAL, TVA3 REAL, Article4 TEXT, Quantite4 REAL, "
    "Montant4 REAL, TVA4 REAL, Article5 TEXT, Quantite5 REAL, Montant5 REAL, TVA5 REAL, Remise REAL, "
    "TotalHT REAL, TotalTVA REAL, TotalTTC REAL, Devise TEXT, Conditions TEXT, Etat TEXT, MontantRegle REAL, "
    "DateReglement TEXT, ModeReglement TEXT)",
    "CREATE TABLE Modeles (Num INTEGER PRIMARY KEY AUTOINCREMENT, NomModele TEXT, TypeModele INTEGER, Sujet TEXT, "
    "Contenu TEXT, Utilisateur TEXT)",
    "CREATE TABLE Campagnes (Num INTEGER PRIMARY KEY AUTOINCREMENT, DateCampagne TEXT, Utilisateur TEXT, "
    "NbDestinataires INTEGER, NbRealise INTEGER, Modele TEXT, TypeModele TEXT, Stats TEXT)",
    "CREATE TABLE Utilisateurs (Num INTEGER PRIMARY KEY AUTOINCREMENT, UserName TEXT, ComputerName TEXT, "
    "Utilisateur TEXT, DateConnexion TEXT, Droits TEXT, Parametres TEXT)",
    "CREATE TABLE Liens (Num INTEGER PRIMARY KEY AUTOINCREMENT, TitreLien TEXT, Lien TEXT)",
    "CREATE TABLE Processus (Num INTEGER PRIMARY KEY AUTOINCREMENT, Description TEXT, Actif INTEGER, "
    "Confirmation INTEGER, Declencheur INTEGER, Param TEXT, Subordonne TEXT)",
    "INSERT INTO Societes (RaisonSociale, Categorie) VALUES ('ANCIENNE SOCIETE', 'CLIENTS')",
    "INSERT INTO Contacts (NumSoc, Nom) VALUES (1, 'Martin')",
};
}  // namespace

// The CREATE TABLE statements have no IF NOT EXISTS, so a table already present makes its
// statement fail and the result false.
bool CreerBaseV2(const QString& fichier) {
  auto base = Base::Ouvrir(fichier, ModeOuverture::Creation);
  if (!base) return false;
  for (const char* sql : kTablesV2) {
    // Nothing here undoes the statements that already ran, so a false result can leave a partly
    // filled file.
    if (!base->Executer(QString::fromLatin1(sql))) return false;
  }
  // Closed before success is reported, so that the caller can open the file without this
  // connection still on it.
  base->Fermer();
  return true;
}
