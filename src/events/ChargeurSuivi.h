#pragma once
// The load of the follow-up tree of the company screen: the company's rows of
// Evenements, walked in date order, become a flat list of nodes (months,
// groups of one day, type and user, the lines of each event's text) with
// their looks. No widget here: ListeSuivi draws the list.

#include <QDateTime>
#include <QList>
#include <QRgb>
#include <QString>
#include <optional>

class Base;

// One node of the follow-up tree; the parent is empty at root level.
struct NoeudSuivi {
  QString cle;
  QString parent;
  QString texte;
  QRgb couleur = qRgb(0, 0, 0);
  bool gras = false;
  std::optional<QRgb> fond;
  bool deplie = false;
};

// One row of the journal as the load reads it.
struct LigneSuivi {
  int num = 0;
  QDateTime date;
  QDateTime creation;
  QString utilisateur;
  QString detail;
  bool sansUtilisateur = false;
  bool sansDetail = false;
};

// The process side of the load, which fills the pane of opportunities and
// processes. The default hooks do nothing.
class CrochetsSuivi {
 public:
  virtual ~CrochetsSuivi() = default;
  // Before the walk; the search text tells whether a search is active.
  virtual void Preparer(const QString& recherche) {}
  // Every accepted row, process rows included; texteEvenement is
  // " " + date text + " " + Detail.
  virtual void Ligne(const LigneSuivi& ligne, const QString& texteEvenement, const QString& recherche) {}
  // After the tree is shown.
  virtual void Terminer() {}
};

namespace Suivi {

inline const QString kCleVide = QStringLiteral("Vide");
inline const QString kCleToutCharger = QStringLiteral("ToutCharger");
inline const QString kTexteToutCharger = QStringLiteral("Afficher les évènements plus anciens...");
inline const QString kCleSansDate = QStringLiteral("TachesSansDate");
inline const QString kTexteSansDate = QStringLiteral("Tâches futures sans date précise");
inline constexpr QRgb kGris = qRgb(160, 160, 160);
inline constexpr QRgb kFondRecherche = qRgb(255, 160, 16);
inline constexpr QRgb kBleuCampagne = qRgb(16, 16, 255);
inline constexpr QRgb kFondMarque = qRgb(255, 238, 170);
inline constexpr QRgb kFondBlanc = qRgb(255, 255, 255);

// Oldest first, the default load walks this many of the newest rows.
inline constexpr int kFenetreChrono = 31;
// Newest first, the default load stops after this many entries.
inline constexpr int kEntreesAntechrono = 20;
// Every load stops beyond this many entries.
inline constexpr int kEntreesMax = 1000;

// The event number a node key names: the digits after its first letter
// ("s1234", "E1234o 2  0"); 0 when there are none.
int NumeroDeCle(const QString& cle);

// "Mars 2024"; the undated day gives its own caption.
QString LegendeMois(const QDateTime& date);

}  // namespace Suivi

class ChargeurSuivi {
 public:
  struct Entrees {
    int numSoc = 0;
    QString recherche;
    bool antechrono = false;
    bool toutCharger = false;
    int largeurTwips = 5000;
  };

  struct Resultat {
    QList<NoeudSuivi> noeuds;
    // Entries made: month separators and groups.
    int entrees = 0;
    // Oldest first: the group to select and scroll to; expanded or collapsed.
    QString groupeFinal;
    bool deplierGroupeFinal = false;
    // Rows of the company the query gave (as far as the load read them).
    int lignesLues = 0;
    // A row could not be read: the load stopped there and still finished.
    bool lectureInterrompue = false;
  };

  explicit ChargeurSuivi(CrochetsSuivi* crochets = nullptr);

  Resultat Charger(Base& base, const Entrees& entrees);

  // The row procedure and the end of the load, for callers that hold rows.
  void Commencer(const Entrees& entrees);
  void AjouterLigne(const LigneSuivi& ligne);
  void AjouterNoeud(NoeudSuivi noeud);
  bool Contient(const QString& cle) const { return m_index.contains(cle); }
  Resultat& Etat() { return m_resultat; }

 private:
  void StylerNoeud(int index, const LigneSuivi& ligne, const QString& typeGroupe);
  void AjouterLignesTexte(const LigneSuivi& ligne, const QStringList& lignes, const QString& cleGroupe);
  int AjouterTexte(const QString& cle, const QString& parent, const QString& texte, bool fondRecherche);

  CrochetsSuivi m_sansCrochets;
  CrochetsSuivi* m_crochets;
  Entrees m_entrees;
  Resultat m_resultat;
  QHash<QString, int> m_index;
  QString m_rechercheMinuscule;
  QString m_clePrecedente;
  QString m_moisPrecedent;
  QString m_groupePrecedent;
  QString m_cleNoeudGroupe;
  int m_nbGroupe = 0;
  int m_compteurMots = 0;
};
