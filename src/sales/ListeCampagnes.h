#pragma once
// The campaign tree of the campaign screen, without widgets: the stored
// campaigns grouped by day, each with its template line; the creator's
// initials; what a node loads; the company filter of "Afficher dans
// Societes".

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

class Base;

namespace ListeCampagnes {

inline const QColor kCouleurJour{85, 119, 221};
inline const QColor kCouleurModele{128, 128, 128};
inline constexpr int kLongueurModele = 16;

enum class Genre { Jour, Campagne, Modele };

struct Noeud {
  QString cle;
  QString texte;
  int parent = -1;
  Genre genre = Genre::Jour;
};

// One row of Campagnes as the tree reads it.
struct Ligne {
  qint64 num = 0;
  QString dateCampagne;  // base text
  QString utilisateur;
  qint64 nbDestinataires = 0;
  QString typeModele;
  QString modele;
};

// The day of a campaign as the tree shows it (day/month/year), from the base
// text of its date; the first ten characters of a text that is no date.
QString Jour(const QString& dateCampagne);
// The date and time of a campaign as the screen shows them.
QString DateAffichee(const QString& dateCampagne);

// "JD" for Jean Dupont, "AD" for admin.
QString CalculerInitiales(const QString& utilisateur);
// "E-mails", "Courrier", "Phone" by kind code.
QString MotDuNoeud(const QString& typeModele);
QString TexteCampagne(const Ligne& ligne);

// The nodes in display order: a day node when the day changes, then the
// campaign node and its template line under it.
QList<Noeud> Construire(const QList<Ligne>& lignes);
// The rows "order by datecampagne"; nullopt and *erreur when the base
// cannot answer.
std::optional<QList<Ligne>> Lire(Base& base, QString* erreur = nullptr);

// The campaign a node loads: a campaign node and its template line give the
// number of their key; a day node none.
std::optional<qint64> CampagneDeCle(const QString& cle);

// The company filter of the companies with an entry of the campaign dated
// from its day on; the number and the day are written by the program.
QString FiltreAfficherDansSocietes(qint64 numCampagne, const QString& dateCampagne);

}  // namespace ListeCampagnes
