/*
 * Works out the texts, pictures and sizes of a home screen without touching any window. Two
 * functions count rows of Evenements, and Astuces takes its tips from a file. Data runs in short
 * chains: NombreEnTete feeds Choisir, and the four weekly counts go through IndiceTendance to a
 * caption and a picture. Astuces::Lire must come before DuMoment for there to be a tip.
 */
#include "shell/ContenuAccueil.h"

#include "core/Base.h"
#include "core/Dates.h"
#include "core/Fichiers.h"
#include "core/Horloge.h"
#include "core/Traduction.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace ContenuAccueil {

namespace {
constexpr int kEcranCampagnes = 3;
constexpr int kGuideJusquA = 10;  // entries listed
constexpr int kMinimumActions = 5;
}  // namespace

int NombreEnTete(const QString& legende) {
  // At most nine digits are taken, so toInt cannot overflow.
  static const QRegularExpression kNombre(QStringLiteral("^\\s*(\\d{1,9})"));
  const QRegularExpressionMatch trouve = kNombre.match(legende);
  return trouve.hasMatch() ? trouve.captured(1).toInt() : 0;
}

Contenu Choisir(int ecranEnCours, const QString& nbContacts, const QString& recherche) {
  if (ecranEnCours == kEcranCampagnes) return Contenu::GuideCampagne;
  // Counts of 10 or less, including 0 for a caption without a number, lead to the guide unless a
  // search is typed; 11 leads to the summary.
  if (NombreEnTete(nbContacts) <= kGuideJusquA && recherche.isEmpty()) return Contenu::Guide;
  return Contenu::Resume;
}

ActionsDuJour LegendeActions(int nombre) {
  if (nombre == 0) return {Traduire(QStringLiteral("Vous n'avez aucune action programmée pour aujourd'hui")), false};
  if (nombre == 1) return {Traduire(QStringLiteral("Vous avez une action programmée pour aujourd'hui")), true};
  return {Traduire(QStringLiteral("Vous avez")) + u' ' + QString::number(nombre) + u' ' +
              Traduire(QStringLiteral("actions programmées pour aujourd'hui")),
          true};
}

std::optional<int> CompterActionsDuJour(Base& base, const QString& utilisateur, const QDate& aujourdhui) {
  // The end of the day is excluded, and the last condition leaves out events entered at or after
  // their own date.
  const ValeurLue nombre = base.Valeur(
      QStringLiteral("SELECT count(*) AS NB FROM Evenements WHERE DateEvenement >= ? AND DateEvenement < ? "
                     "AND Utilisateur = ? AND DateCreationEvt < DateEvenement"),
      {Dates::DateSQL(aujourdhui), Dates::DateSQL(aujourdhui.addDays(1)), utilisateur});
  if (!nombre.Trouvee()) return std::nullopt;
  return nombre.valeur.toInt();
}

std::array<int, 4> CompterSemaines(Base& base, const QString& utilisateur, const QDateTime& maintenant) {
  std::array<int, 4> semaines{};
  for (int k = 0; k < 4; ++k) {
    const QDateTime debut = maintenant.addDays(-7 * (k + 1));
    // From k = 1 on, the end is the start of the range counted just before, and excluded, so no
    // event counts twice: k = 2 runs from 21 to 14 days ago.
    const QDateTime fin = k == 0 ? maintenant.addDays(1) : maintenant.addDays(-7 * k);
    const ValeurLue nombre = base.Valeur(
        QStringLiteral("SELECT count(*) FROM Evenements WHERE Utilisateur = ? AND DateEvenement >= ? "
                       "AND DateEvenement < ?"),
        {utilisateur, Horloge::TexteBase(debut), Horloge::TexteBase(fin)});
    semaines[k] = nombre.valeur.toInt();
  }
  return semaines;
}

// The sum must not be 0, which CalculerTendance ensures. Counts 4, 3, 2, 1 give 200 x 7 / 40 = 35;
// the result stays within -100 and 100.
int IndiceTendance(const std::array<int, 4>& w) {
  const int somme = w[0] + w[1] + w[2] + w[3];
  const double indice = 200.0 * (2 * w[0] + w[1] - w[2] - 2 * w[3]) / (4.0 * somme);
  // A cast alone would turn -0.5 into 0 and report a steady activity; floor gives -1.
  return static_cast<int>(std::floor(indice));
}

Tendance CalculerTendance(const std::array<int, 4>& w) {
  if (w[0] + w[1] + w[2] + w[3] < kMinimumActions)
    return {Traduire(QStringLiteral("Trop peu d'actions pour dégager une tendance")), QString()};
  const int t = IndiceTendance(w);
  if (t >= 10) return {QStringLiteral("Votre activité est au beau fixe"), QStringLiteral("Meteo1.jpg")};
  if (t >= 0) return {QStringLiteral("Votre activité se maintient"), QStringLiteral("Meteo2.jpg")};
  if (t >= -10) return {QStringLiteral("Votre activité décroit quelque peu"), QStringLiteral("Meteo3.jpg")};
  return {QStringLiteral("Votre activité décroit"), QStringLiteral("Meteo4.jpg")};
}

void Astuces::Lire(const QString& fichier) {
  if (!QFileInfo::exists(fichier)) return;
  nbAstuces = 1;
  const QString contenu = Fichiers::LireFichier(fichier);
  if (contenu.isEmpty()) return;
  const QStringList lignes = contenu.split(QStringLiteral("\r\n"));
  for (const QString& ligne : lignes) {
    if (nbAstuces >= int(places.size())) break;
    places[nbAstuces++] = ligne;
  }
}

QString Astuces::DuMoment(int seconde) const {
  // With 20 tips nbAstuces is 21: second 30 gives 10.5, so place 10, and second 59 gives place 20.
  // Place 0 holds no tip, hence the 8 instead.
  int i = static_cast<int>(std::floor(seconde / 60.0 * nbAstuces));
  if (i == 0) i = 8;
  return i >= 0 && i < int(places.size()) ? places[i] : QString();
}

QSize LimiterTaille(QSize taille, std::optional<QSize> principale) {
  taille.setWidth(qBound(9000, taille.width(), 14600));
  taille.setHeight(qMax(5500, taille.height()));
  // Applied last, this cap wins over the minimums: a main window 12000 wide brings the width down
  // to 8400.
  if (principale) {
    if (0.7 * principale->width() < taille.width()) taille.setWidth(int(0.7 * principale->width()));
    if (0.7 * principale->height() < taille.height()) taille.setHeight(int(0.7 * principale->height()));
  }
  return taille;
}

int DecalageHaut(bool estProgramData, const QString& appData) {
  if (!estProgramData) return 2680;
  return appData.contains(QStringLiteral("Roaming")) ? 2845 : 2740;
}

}  // namespace ContenuAccueil
