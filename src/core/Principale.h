#pragma once
// State of the main window that every part of the program reads: the hidden
// fields of the main window are kept here, apart from its widget, so that the
// logic reads and writes them without a window.

#include "core/GroupeParametres.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>

// State of a menu entry of the main window that the settings set and the
// window shows.
struct EtatMenu {
  bool actif = true;
  bool coche = false;
};

// Changes of the main window's fields that other windows follow.
class ChangementsPrincipale : public QObject {
  Q_OBJECT

 Q_SIGNALS:
  void EcranEnCoursChange(const QString& numero);
  // The captions of the collective-event menu changed.
  void MenuEvenementCollectifChange();
};

// The design values of the two settings groups.
GroupeParametres GroupePublicDeConception();
GroupeParametres GroupePersoDeConception();
// The region list of the main window: a region name padded with blanks to 30
// characters, then its department codes separated by commas.
QStringList RegionsDeConception();

struct Principale {
  // Folder of the database file Brennix.dat (no trailing separator).
  static inline QString Chemin;
  // Quit request: 1 asks the main window's timer to end the process.
  static inline int Terminer = 0;
  // Install folder of the program.
  static inline QString CheminInitial;
  // The whole argument text of the process: "" interactive, "Auto" background.
  static inline QString LigneDeCommande;
  // Screen ratio in the regional number format: "1" at 96 dots per inch,
  // 1.25 at 120; it also chooses the set of interface pictures.
  static inline QString RatioDPI = QStringLiteral("1");

  // Settings of the shared row and of the personal row.
  static inline GroupeParametres Public = GroupePublicDeConception();
  static inline GroupeParametres Perso = GroupePersoDeConception();
  // The user's rights string.
  static inline QString Droits;
  // Number of decimals of amounts.
  static inline int FinDeci = 2;
  // 1: fetch mail at start-up.
  static inline int MailCheckStart = 0;
  static inline QStringList ListeUtilisateurs;
  // Menu entries by name (MenuSupprimerCat, MenuSY5, ...).
  static inline QMap<QString, EtatMenu> Menus;
  // Number of the screen in front, in decimal digits: "0" at start, then the
  // number of the icon whose screen was last brought forward ("1" the
  // company screen, "2" the calendar...). Written through
  // DefinirEcranEnCours, so that the icon captions follow it.
  static inline QString EcranEnCours = QStringLiteral("0");
  // Answer of a process confirmation: emptied by the process engine before
  // it asks, "Valider" once the user confirmed in the toast.
  static inline QString ReponseProcess;
  // Time the settings loading took, as a measure of the database's speed.
  static inline QString VitesseAcces;
  static inline QString ImprimanteParDefaut;
  // Number of the icon that last received its highlighted picture.
  static inline QString PrecIndex = QStringLiteral("-1");
  // "Local" or "Réseau": where the database lies.
  static inline QString LocBase;
  // Number format of amounts, built from FinDeci.
  static inline QString StrFinDeci;
  // Number of automatic-process rules.
  static inline int NbProcessus = 0;
  // The active company filter: a condition on Societes, bare or after
  // " where"; empty when none.
  static inline QString Filtre;
  static inline QStringList Regions = RegionsDeConception();
  // The login's recurring-event lines (events folder, ChargerRecurrents).
  static inline QStringList Recurrents;
  // The collective-event menu: the captions of its items (item 0 exists from
  // the start, captioned "Evt"), and the event number of each item, in item
  // order, each after one blank (" 12 40").
  static QStringList MenuCollectifDeConception() { return {QStringLiteral("Evt")}; }
  static inline QStringList MenuEvenementCollectif = MenuCollectifDeConception();
  static inline QString Collectifs;
  static void MenuCollectifChange() { Q_EMIT Changements().MenuEvenementCollectifChange(); }
  // The action types the action editor offers, separated by ",".
  static QString TypesActParDefaut() {
    return QStringLiteral(
        "Contact téléphonique,Contact E-mail,Bon de commande / Devis,Facturation / Règlement,"
        "Rendez-vous / Entretien,Abonnement,Livraison,Mailing,Avis positif,Avis négatif,Divers");
  }
  static inline QString TypesAct = TypesActParDefaut();
  // Root address of the maker's site, which serves the version page and the
  // update download; empty: no update check. BRENNIX_SITE_EDITEUR replaces
  // the default.
  static QString SiteEditeurParDefaut();
  static inline QString SiteEditeur = SiteEditeurParDefaut();

  // Fixed lists of the window's design, never changed at run time
  // (PrincipaleListes.cpp): the known first names and the generic mail
  // providers, each word between blanks.
  static const std::array<QStringView, 276> Prenoms;
  static const QStringView FAI;

  static bool EstInstanceAuto() { return LigneDeCommande == u"Auto"; }

  static ChangementsPrincipale& Changements();
  static void DefinirEcranEnCours(const QString& numero) {
    EcranEnCours = numero;
    Q_EMIT Changements().EcranEnCoursChange(numero);
  }

  // A settings field of either group, by name (case ignored); nullptr when
  // there is none.
  static ChampParametre* Champ(const QString& nom) {
    if (ChampParametre* champ = Public.Champ(nom)) return champ;
    return Perso.Champ(nom);
  }
  static QString Texte(const QString& nom) {
    const ChampParametre* champ = Champ(nom);
    if (!champ) return QString();
    return champ->genre == GenreChamp::Texte ? champ->texte : QString::number(champ->coche);
  }
  static int Coche(const QString& nom) {
    const ChampParametre* champ = Champ(nom);
    return champ && champ->genre == GenreChamp::Coche ? champ->coche : 0;
  }

  // Fields that other parts name as fields of the main window.
  static QString Utilisateur() { return Perso.Texte(QStringLiteral("Utilisateur")); }
  static QString MonService() { return Perso.Texte(QStringLiteral("MonService")); }
  // The company tree shows sub-categories in mode 1.
  static bool SousCat() { return Perso.Coche(QStringLiteral("SousCat")) == 1; }
  static QString CheminDNL() { return Perso.Texte(QStringLiteral("CheminDNL")); }
  static void DefinirCheminDNL(const QString& chemin) { Perso.DefinirTexte(QStringLiteral("CheminDNL"), chemin); }

  // Back to the state of a process that has just started (tests).
  static void Reinitialiser() {
    Chemin.clear();
    Terminer = 0;
    CheminInitial.clear();
    LigneDeCommande.clear();
    Public.Reinitialiser();
    Perso.Reinitialiser();
    TypesAct = TypesActParDefaut();
    Droits.clear();
    FinDeci = 2;
    MailCheckStart = 0;
    ListeUtilisateurs.clear();
    Menus.clear();
    EcranEnCours = QStringLiteral("0");
    ReponseProcess.clear();
    RatioDPI = QStringLiteral("1");
    VitesseAcces.clear();
    ImprimanteParDefaut.clear();
    PrecIndex = QStringLiteral("-1");
    LocBase.clear();
    StrFinDeci.clear();
    NbProcessus = 0;
    Filtre.clear();
    Regions = RegionsDeConception();
    Recurrents.clear();
    MenuEvenementCollectif = MenuCollectifDeConception();
    Collectifs.clear();
    SiteEditeur = SiteEditeurParDefaut();
  }
};
