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

// The collective-event menu of a process that has just started: item 0,
// captioned "Evt".
inline QStringList MenuCollectifDeConception() { return {QStringLiteral("Evt")}; }

// The action types the action editor offers by default, separated by ",".
inline QString TypesActDeConception() {
  return QStringLiteral(
      "Contact téléphonique,Contact E-mail,Bon de commande / Devis,Facturation / Règlement,"
      "Rendez-vous / Entretien,Abonnement,Livraison,Mailing,Avis positif,Avis négatif,Divers");
}

// The default address of the maker's site (BRENNIX_SITE_EDITEUR replaces it).
QString SiteEditeurDeConception();

// The fields of the main window, each with the value of a process that has
// just started.
struct EtatPrincipale {
  // Folder of the database file Brennix.dat (no trailing separator).
  QString Chemin;
  // Quit request: 1 asks the main window's timer to end the process.
  int Terminer = 0;
  // Install folder of the program.
  QString CheminInitial;
  // The whole argument text of the process: "" interactive, "Auto" background.
  QString LigneDeCommande;
  // Screen ratio in the regional number format: "1" at 96 dots per inch,
  // 1.25 at 120; it also chooses the set of interface pictures.
  QString RatioDPI = QStringLiteral("1");

  // Settings of the shared row and of the personal row.
  GroupeParametres Public = GroupePublicDeConception();
  GroupeParametres Perso = GroupePersoDeConception();
  // The user's rights string.
  QString Droits;
  // Number of decimals of amounts.
  int FinDeci = 2;
  // 1: fetch mail at start-up.
  int MailCheckStart = 0;
  QStringList ListeUtilisateurs;
  // Menu entries by name (MenuSupprimerCat, MenuSY5, ...).
  QMap<QString, EtatMenu> Menus;
  // Number of the screen in front, in decimal digits: "0" at start, then the
  // number of the icon whose screen was last brought forward ("1" the
  // company screen, "2" the calendar...). Written through
  // DefinirEcranEnCours, so that the icon captions follow it.
  QString EcranEnCours = QStringLiteral("0");
  // Number, as text, of the event the action editor showed last.
  QString NumEvt;
  // Answer of a process confirmation: emptied by the process engine before
  // it asks, "Valider" once the user confirmed in the toast.
  QString ReponseProcess;
  // Time the settings loading took, as a measure of the database's speed.
  QString VitesseAcces;
  QString ImprimanteParDefaut;
  // Number of the icon that last received its highlighted picture.
  QString PrecIndex = QStringLiteral("-1");
  // "Local" or "Réseau": where the database lies.
  QString LocBase;
  // Number format of amounts, built from FinDeci.
  QString StrFinDeci;
  // The amount pattern of the merges: "0." and one "0" per decimal, written
  // when the financial-document editor loads; empty until then, which
  // formats amounts as plain numbers.
  QString FormatMontant;
  // Number of automatic-process rules.
  int NbProcessus = 0;
  // The active company filter: a condition on Societes, bare or after
  // " where"; empty when none.
  QString Filtre;
  QStringList Regions = RegionsDeConception();
  // The login's recurring-event lines (events folder, ChargerRecurrents).
  QStringList Recurrents;
  // The collective-event menu: the captions of its items (item 0 exists from
  // the start, captioned "Evt"), and the event number of each item, in item
  // order, each after one blank (" 12 40").
  QStringList MenuEvenementCollectif = MenuCollectifDeConception();
  QString Collectifs;
  // The action types the action editor offers, separated by ",".
  QString TypesAct = TypesActDeConception();
  // Root address of the maker's site, which serves the version page and the
  // update download; empty: no update check. BRENNIX_SITE_EDITEUR replaces
  // the default.
  QString SiteEditeur = SiteEditeurDeConception();
};

struct Principale {
  static inline EtatPrincipale s_etat;
  // The fields by their names of the main window (see EtatPrincipale).
  static inline QString& Chemin = s_etat.Chemin;
  static inline int& Terminer = s_etat.Terminer;
  static inline QString& CheminInitial = s_etat.CheminInitial;
  static inline QString& LigneDeCommande = s_etat.LigneDeCommande;
  static inline QString& RatioDPI = s_etat.RatioDPI;
  static inline GroupeParametres& Public = s_etat.Public;
  static inline GroupeParametres& Perso = s_etat.Perso;
  static inline QString& Droits = s_etat.Droits;
  static inline int& FinDeci = s_etat.FinDeci;
  static inline int& MailCheckStart = s_etat.MailCheckStart;
  static inline QStringList& ListeUtilisateurs = s_etat.ListeUtilisateurs;
  static inline QMap<QString, EtatMenu>& Menus = s_etat.Menus;
  static inline QString& EcranEnCours = s_etat.EcranEnCours;
  static inline QString& NumEvt = s_etat.NumEvt;
  static inline QString& ReponseProcess = s_etat.ReponseProcess;
  static inline QString& VitesseAcces = s_etat.VitesseAcces;
  static inline QString& ImprimanteParDefaut = s_etat.ImprimanteParDefaut;
  static inline QString& PrecIndex = s_etat.PrecIndex;
  static inline QString& LocBase = s_etat.LocBase;
  static inline QString& StrFinDeci = s_etat.StrFinDeci;
  static inline QString& FormatMontant = s_etat.FormatMontant;
  static inline int& NbProcessus = s_etat.NbProcessus;
  static inline QString& Filtre = s_etat.Filtre;
  static inline QStringList& Regions = s_etat.Regions;
  static inline QStringList& Recurrents = s_etat.Recurrents;
  static inline QStringList& MenuEvenementCollectif = s_etat.MenuEvenementCollectif;
  static inline QString& Collectifs = s_etat.Collectifs;
  static void MenuCollectifChange() { Q_EMIT Changements().MenuEvenementCollectifChange(); }
  static inline QString& TypesAct = s_etat.TypesAct;
  static inline QString& SiteEditeur = s_etat.SiteEditeur;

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
  static void Reinitialiser() { s_etat = EtatPrincipale(); }
};
