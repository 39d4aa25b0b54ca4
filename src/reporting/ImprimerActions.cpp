#include "reporting/ImprimerActions.h"

#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Chemins.h"
#include "core/Dates.h"
#include "core/Fichiers.h"
#include "core/Horloge.h"
#include "core/Lanceur.h"
#include "core/Principale.h"
#include "core/Traduction.h"
#include "events/AnalyseDesContenus.h"
#include "events/ModEvenements.h"

#include <QFile>

namespace {

QDate Jour(const QString& texte) {
  const std::optional<QDateTime> lu = Dates::LireDate(texte);
  return lu && lu->date().year() > 1900 ? lu->date() : QDate();
}

}  // namespace

PeriodeActions PeriodeDesActions(int genre, const QString& date, const QDate& aujourdhui) {
  const QDate jour = Jour(date);
  if (genre == 2) {
    QDate base = jour.isValid() ? jour : aujourdhui;
    base = base.dayOfWeek() == Qt::Sunday ? base.addDays(1) : base.addDays(1 - base.dayOfWeek());
    return {base, 7};
  }
  if (jour.isValid()) return {jour, 1};
  return {genre == 1 ? aujourdhui.addDays(1) : aujourdhui, 1};
}

QString ImprimerActions(int genre, const QString& date, const QString& utilisateur) {
  const PeriodeActions periode = PeriodeDesActions(genre, date, Horloge::Aujourdhui());
  const QString qui = utilisateur.isEmpty() ? Principale::Utilisateur() : utilisateur;
  const QString debut = periode.debut.toString(QStringLiteral("dd/MM/yyyy"));
  const QString titre = (periode.jours == 1 ? Traduire(QStringLiteral("Liste des actions de la journée du"))
                                            : Traduire(QStringLiteral("Liste des actions de la semaine du"))) +
                        u' ' + debut;
  QString lignes;
  int appels = 0;
  int rendezVous = 0;
  int propositions = 0;
  if (const std::shared_ptr<Base> base = OuvrirBase()) {
    Enregistrements actions = base->OuvrirEnregistrements(
        QStringLiteral("SELECT e.DateEvenement, e.Detail, s.RaisonSociale FROM Evenements e LEFT JOIN Societes s ON s.Num = e.NumSoc "
                       "WHERE e.DateEvenement >= ? AND e.DateEvenement < ? AND e.Utilisateur = ? "
                       "AND e.DateEvenement > e.DateCreationEvt ORDER BY e.DateEvenement"),
        {Dates::DateSQL(periode.debut), Dates::DateSQL(periode.debut.addDays(periode.jours)), qui});
    for (; !actions.EstFin(); actions.Suivant()) {
      const QString instant = actions.Texte(QStringLiteral("DateEvenement"));
      const QString detail = actions.Texte(QStringLiteral("Detail"));
      const QString type = TypeEvenement(detail);
      if (type.contains(QStringLiteral("phoni"))) ++appels;
      if (type.contains(QStringLiteral("Rendez-vous"))) ++rendezVous;
      if (type.contains(QStringLiteral("Proposition"))) ++propositions;
      const bool fait = detail.contains(QStringLiteral("Tâche exécutée"));
      lignes += QStringLiteral("<tr><td>%1 %2</td><td>%3</td><td>%4</td><td>%5</td></tr>\r\n")
                    .arg(QDate::fromString(instant.left(10), QStringLiteral("yyyy-MM-dd")).toString(QStringLiteral("dd/MM/yyyy")),
                         instant.mid(11, 5), actions.Texte(QStringLiteral("RaisonSociale")).toHtmlEscaped(),
                         NettoyerDetail(detail).toHtmlEscaped(),
                         fait ? Traduire(QStringLiteral("Réalisée")) : Traduire(QStringLiteral("A faire")));
    }
    actions.Fermer();
  }
  const QString page = QStringLiteral("<html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                                      "<body style=\"font-family: Arial\"><h3>%1</h3>\r\n<table border=\"1\" cellspacing=\"0\" "
                                      "cellpadding=\"4\">\r\n%2</table>\r\n<p>%3 : %4<br>%5 : %6<br>%7 : %8</p></body></html>")
                           .arg(titre.toHtmlEscaped(), lignes, Traduire(QStringLiteral("Appels")), QString::number(appels),
                                Traduire(QStringLiteral("Rendez-vous")), QString::number(rendezVous),
                                Traduire(QStringLiteral("Propositions")), QString::number(propositions));
  const QString chemin = Chemins::FichierTemporaire(QStringLiteral("ListeActions.html"));
  if (!Fichiers::RemplacerFichier(chemin, page.toUtf8())) return QString();
  LanceurCourant().OuvrirAvecBureau(chemin);
  return chemin;
}
