<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>dustrel::ConfirmBox</name>
    <message>
        <source>Confirm</source>
        <translation>Confirmer</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Oui</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Non</translation>
    </message>
</context>
<context>
    <name>dustrel::DailySweep</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>The user&apos;s service manager did not take the daily sweep</source>
        <translation>Le gestionnaire de services de l&apos;utilisateur n&apos;a pas accepté le nettoyage quotidien</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <extracomment>What failed, and the service manager&apos;s own words for why.</extracomment>
        <translation>%1&#xa0;: %2</translation>
    </message>
    <message>
        <source>Sweep Every Day needs the user&apos;s service manager (systemd), and none runs in this session. Nothing was changed.</source>
        <translation>«&#xa0;Nettoyer chaque jour&#xa0;» nécessite le gestionnaire de services de l&apos;utilisateur (systemd), et aucun ne fonctionne dans cette session. Rien n&apos;a été modifié.</translation>
    </message>
</context>
<context>
    <name>dustrel::EmptyListHint</name>
    <message>
        <source>There are no rules yet. Switch to setup mode with the first toolbar button (or Options &gt; Setup) and press Add to make your first rule. Options &gt; Add Ready-Made Rules... offers rules for the places where Linux leaves files nobody needs. Help &gt; Contents, &quot;A first sweep, step by step&quot;, shows the way.</source>
        <translation>Il n&apos;y a encore aucune règle. Passez en mode configuration avec le premier bouton de la barre d&apos;outils (ou Options &gt; Configuration) et cliquez sur Ajouter pour créer votre première règle. Options &gt; Ajouter des règles prêtes à l&apos;emploi... propose des règles pour les endroits où Linux laisse des fichiers dont personne n&apos;a besoin. Aide &gt; Sommaire, «&#xa0;A first sweep, step by step&#xa0;», montre la marche à suivre.</translation>
    </message>
</context>
<context>
    <name>dustrel::FirstShow</name>
    <message>
        <source>The rule for %1 was left out: it would take every file there.</source>
        <translation>La règle pour %1 a été laissée de côté&#xa0;: elle prendrait tous les fichiers de cet endroit.</translation>
    </message>
    <message>
        <source>The rules for %1 were left out: they would take every file there.</source>
        <translation>Les règles pour %1 ont été laissées de côté&#xa0;: elles prendraient tous les fichiers de ces endroits.</translation>
    </message>
    <message>
        <source>Delete files found for Dustrel?</source>
        <translation>Supprimer les fichiers trouvés par Dustrel&#xa0;?</translation>
    </message>
</context>
<context>
    <name>dustrel::KeptFiles</name>
    <message>
        <source>The folder %1 cannot be kept: %2</source>
        <translation>Le dossier %1 ne peut pas être conservé : %2</translation>
    </message>
</context>
<context>
    <name>dustrel::KeptFilesDialog</name>
    <message>
        <source>Kept Files</source>
        <translation>Fichiers conservés</translation>
    </message>
    <message>
        <source>No sweep lists these files or enters these folders. Remove a place to have it swept again.</source>
        <translation>Aucun nettoyage ne liste ces fichiers ni n’entre dans ces dossiers. Retirez un emplacement pour qu’il soit de nouveau nettoyé.</translation>
    </message>
    <message>
        <source>Kept places</source>
        <translation>Emplacements conservés</translation>
    </message>
    <message>
        <source>Place</source>
        <translation>Emplacement</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Retirer</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
</context>
<context>
    <name>dustrel::ListColumns</name>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Emplacement</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Heure</translation>
    </message>
    <message>
        <source>File Specs</source>
        <translation>Masque</translation>
    </message>
    <message>
        <source>File Age</source>
        <translation>Âge</translation>
    </message>
    <message>
        <source>File Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Include SubDir</source>
        <translation>Sous-dossiers</translation>
    </message>
    <message>
        <source>Except</source>
        <translation>Exceptions</translation>
    </message>
</context>
<context>
    <name>dustrel::MainMenus</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Start Dustrel</source>
        <translation>&amp;Démarrer Dustrel</translation>
    </message>
    <message>
        <source>&amp;Undo Delete</source>
        <translation>&amp;Annuler la suppression</translation>
    </message>
    <message>
        <source>Put the files of the last deletion back from the trash</source>
        <translation>Restaurer depuis la corbeille les fichiers de la dernière suppression</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>A&amp;jouter</translation>
    </message>
    <message>
        <source>Add file for Dustrel</source>
        <translation>Ajouter un fichier pour Dustrel</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Supprimer</translation>
    </message>
    <message>
        <source>Delete selected files</source>
        <translation>Supprimer les fichiers sélectionnés</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>Exit Dustrel</source>
        <translation>Quitter Dustrel</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>&amp;Setup</source>
        <translation>&amp;Configuration</translation>
    </message>
    <message>
        <source>Toggle between Setup &amp; View Mode</source>
        <translation>Basculer entre les modes configuration &amp; affichage</translation>
    </message>
    <message>
        <source>&amp;Confirm Delete</source>
        <translation>Confirmer la &amp;suppression</translation>
    </message>
    <message>
        <source>Toggle delete confirmation</source>
        <translation>Activer ou désactiver la confirmation de suppression</translation>
    </message>
    <message>
        <source>&amp;Use Recycle Bin</source>
        <translation>&amp;Utiliser la corbeille</translation>
    </message>
    <message>
        <source>Toggle use of Recycle Bin for deleted files</source>
        <translation>Activer ou désactiver l&apos;utilisation de la corbeille pour les fichiers supprimés</translation>
    </message>
    <message>
        <source>&amp;Run At Win95 Boot</source>
        <translation>Lancer au démarrage de &amp;Win95</translation>
    </message>
    <message>
        <source>Toggle to run Dustrel during Windows95 startup</source>
        <translation>Activer ou désactiver le lancement de Dustrel au démarrage de Windows95</translation>
    </message>
    <message>
        <source>Sweep Every &amp;Day</source>
        <translation>Nettoyer chaque &amp;jour</translation>
    </message>
    <message>
        <source>Toggle a daily sweep into the trash</source>
        <translation>Activer ou désactiver un nettoyage quotidien vers la corbeille</translation>
    </message>
    <message>
        <source>Save Settings On &amp;Exit</source>
        <translation>&amp;Enregistrer les paramètres en quittant</translation>
    </message>
    <message>
        <source>Save settings on Dustrel exit</source>
        <translation>Enregistrer les paramètres en quittant Dustrel</translation>
    </message>
    <message>
        <source>&amp;Add Ready-Made Rules...</source>
        <translation>&amp;Ajouter des règles prêtes à l&apos;emploi...</translation>
    </message>
    <message>
        <source>Add rules for the places where Linux leaves files nobody needs</source>
        <translation>Ajouter des règles pour les endroits où Linux laisse des fichiers dont personne n&apos;a besoin</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Sommaire</translation>
    </message>
    <message>
        <source>Open help file</source>
        <translation>Ouvrir le fichier d&apos;aide</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>À &amp;propos</translation>
    </message>
    <message>
        <source>View about box</source>
        <translation>Afficher les informations sur Dustrel</translation>
    </message>
    <message>
        <source>&amp;Never Sweep This</source>
        <translation>&amp;Ne jamais nettoyer</translation>
    </message>
    <message>
        <source>Never sweep the selected files</source>
        <translation>Ne jamais nettoyer les fichiers sélectionnés</translation>
    </message>
    <message>
        <source>Never Sweep This &amp;Folder</source>
        <translation>Ne jamais nettoyer ce d&amp;ossier</translation>
    </message>
    <message>
        <source>Never sweep the folders of the selected files</source>
        <translation>Ne jamais nettoyer les dossiers des fichiers sélectionnés</translation>
    </message>
    <message>
        <source>&amp;Kept Files...</source>
        <translation>&amp;Fichiers conservés...</translation>
    </message>
    <message>
        <source>Show the files and folders that no sweep touches</source>
        <translation>Afficher les fichiers et dossiers qu’aucun nettoyage ne touche</translation>
    </message>
</context>
<context>
    <name>dustrel::MainToolbar</name>
    <message>
        <source>Toggle Setup/View Mode|Press to toggle between Setup &amp; View Mode</source>
        <translation>Configuration/affichage|Basculer entre les modes configuration &amp; affichage</translation>
    </message>
    <message>
        <source>Confirm Delete|Confirm Delete - Press to toggle</source>
        <translation>Confirmer la suppression|Confirmer la suppression - Cliquer pour basculer</translation>
    </message>
    <message>
        <source>Instant Delete|Instant Delete - Press to toggle</source>
        <translation>Suppression immédiate|Suppression immédiate - Cliquer pour basculer</translation>
    </message>
    <message>
        <source>Use Recycle Bin|Use Recycle Bin - Press to toggle</source>
        <translation>Utiliser la corbeille|Utiliser la corbeille - Cliquer pour basculer</translation>
    </message>
    <message>
        <source>Do Not Use Recycle Bin|Do Not Use Recycle Bin - Press to toggle</source>
        <translation>Ne pas utiliser la corbeille|Ne pas utiliser la corbeille - Cliquer pour basculer</translation>
    </message>
    <message>
        <source>Delete|Delete selected files</source>
        <translation>Supprimer|Supprimer les fichiers sélectionnés</translation>
    </message>
    <message>
        <source>Dustrel|Execute Dustrel process</source>
        <translation>Dustrel|Lancer le nettoyage de Dustrel</translation>
    </message>
    <message>
        <source>Add file|Add file for Dustrel</source>
        <translation>Ajouter un fichier|Ajouter un fichier pour Dustrel</translation>
    </message>
    <message>
        <source>Large Icons|View large icons</source>
        <translation>Grandes icônes|Afficher en grandes icônes</translation>
    </message>
    <message>
        <source>Small Icons|View small icons</source>
        <translation>Petites icônes|Afficher en petites icônes</translation>
    </message>
    <message>
        <source>List|View list</source>
        <translation>Liste|Afficher en liste</translation>
    </message>
    <message>
        <source>Details|View Details</source>
        <translation>Détails|Afficher les détails</translation>
    </message>
    <message>
        <source>Exit|Exit Dustrel</source>
        <translation>Quitter|Quitter Dustrel</translation>
    </message>
    <message>
        <source>Start Dustrel</source>
        <translation>Démarrer Dustrel</translation>
    </message>
</context>
<context>
    <name>dustrel::ReadyRulesDialog</name>
    <message>
        <source>Ready-Made Rules</source>
        <translation>Règles prêtes à l&apos;emploi</translation>
    </message>
    <message>
        <source>Tick the rules to add. Each goes at the end of the rule list as an ordinary rule, which you can edit or remove like any other. Beside each is what it would find now.</source>
        <translation>Cochez les règles à ajouter. Chacune se place à la fin de la liste des règles comme une règle ordinaire, que vous pouvez modifier ou supprimer comme les autres. À côté de chacune figure ce qu&apos;elle trouverait maintenant.</translation>
    </message>
    <message>
        <source>Ready-made rules</source>
        <translation>Règles prêtes à l&apos;emploi</translation>
    </message>
    <message>
        <source>Rule</source>
        <translation>Règle</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Emplacement</translation>
    </message>
    <message>
        <source>Finds Now</source>
        <translation>Trouve maintenant</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>Nothing now</source>
        <translation>Rien pour l&apos;instant</translation>
    </message>
    <message>
        <source>Counting...</source>
        <translation>Comptage...</translation>
    </message>
    <message>
        <source>Counting: %1</source>
        <translation>Comptage&#xa0;: %1</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>En attente</translation>
    </message>
</context>
<context>
    <name>dustrel::ResultTotals</name>
    <message>
        <source>%1 file</source>
        <translation>%1 fichier</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 fichiers</translation>
    </message>
    <message>
        <source>another file stands in its place</source>
        <translation>un autre fichier se trouve à sa place</translation>
    </message>
    <message>
        <source>a link stands in its place</source>
        <translation>un lien se trouve à sa place</translation>
    </message>
    <message>
        <source>no trash can be had on its file system</source>
        <translation>aucune corbeille n&apos;est disponible sur son système de fichiers</translation>
    </message>
    <message>
        <source>%1 byte</source>
        <translation>%1 octet</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 octets</translation>
    </message>
    <message>
        <source>kB</source>
        <translation>ko</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>Mo</translation>
    </message>
    <message>
        <source>GB</source>
        <translation>Go</translation>
    </message>
    <message>
        <source>TB</source>
        <translation>To</translation>
    </message>
    <message>
        <source>PB</source>
        <translation>Po</translation>
    </message>
    <message>
        <source>EB</source>
        <translation>Eo</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <extracomment>A size: its number and its unit, &quot;3.4 MB&quot;.</extracomment>
        <translation>%1&#xa0;%2</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <extracomment>The list&apos;s totals: its files and their size, &quot;1,234 files, 3.4 MB&quot;.</extracomment>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1 selected, %2</source>
        <translation>%1 sélectionné(s), %2</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <extracomment>Files and their size, &quot;12 files (740 kB)&quot;; also a text and its reason.</extracomment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Moved %1 to the trash</source>
        <translation>%1 mis à la corbeille</translation>
    </message>
    <message>
        <source>Deleted %1</source>
        <translation>%1 supprimé(s)</translation>
    </message>
    <message>
        <source>%1 could not be deleted</source>
        <translation>échec de la suppression&#xa0;: %1</translation>
    </message>
    <message>
        <source>it cannot be undone from Dustrel</source>
        <translation>impossible de l&apos;annuler depuis Dustrel</translation>
    </message>
    <message>
        <source>%1; %2</source>
        <extracomment>A summary and a further clause of it, &quot;...; 2 could not be deleted&quot;.</extracomment>
        <translation>%1&#xa0;; %2</translation>
    </message>
    <message>
        <source>Restoring %1...</source>
        <translation>Restauration de %1...</translation>
    </message>
    <message>
        <source>Restored %1</source>
        <translation>%1 restauré(s)</translation>
    </message>
    <message>
        <source>%1 could not be restored</source>
        <translation>échec de la restauration&#xa0;: %1</translation>
    </message>
    <message>
        <source>No files were found.</source>
        <translation>Aucun fichier n&apos;a été trouvé.</translation>
    </message>
    <message>
        <source>%1, %2, will be moved to the trash.</source>
        <translation>Mise à la corbeille&#xa0;: %1, %2.</translation>
    </message>
    <message>
        <source>%1, %2, will be deleted for good.</source>
        <translation>Suppression définitive&#xa0;: %1, %2.</translation>
    </message>
</context>
<context>
    <name>dustrel::RuleLocation</name>
    <message>
        <source>Every file of a system folder|This rule takes every file of a system folder or of the home folder: the log-in sweep (-a) leaves it out</source>
        <translation>Tous les fichiers d&apos;un dossier système|Cette règle prend tous les fichiers d&apos;un dossier système ou du dossier personnel&#xa0;: le nettoyage à la connexion (-a) la laisse de côté</translation>
    </message>
    <message>
        <source>Location not found|This location does not exist (~ does not stand for the home folder here): the sweep passes over it</source>
        <translation>Emplacement introuvable|Cet emplacement n&apos;existe pas (~ ne désigne pas ici le dossier personnel)&#xa0;: le nettoyage l&apos;ignore</translation>
    </message>
    <message>
        <source>Location not found|This location does not exist: the sweep passes over it</source>
        <translation>Emplacement introuvable|Cet emplacement n&apos;existe pas&#xa0;: le nettoyage l&apos;ignore</translation>
    </message>
    <message>
        <source>Not a folder|This location is not a folder: the sweep passes over it</source>
        <translation>Pas un dossier|Cet emplacement n&apos;est pas un dossier&#xa0;: le nettoyage l&apos;ignore</translation>
    </message>
</context>
<context>
    <name>dustrel::SweepNotice</name>
    <message>
        <source>File &gt; Undo Delete in Dustrel brings them back.</source>
        <translation>Fichier &gt; Annuler la suppression dans Dustrel les restaure.</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Nothing was put back: the files of this sweep are no longer the last deletion.</source>
        <translation>Rien n&apos;a été restauré&#xa0;: les fichiers de ce nettoyage ne sont plus la dernière suppression.</translation>
    </message>
</context>
<context>
    <name>dustrel::TForm1</name>
    <message>
        <source>Found files</source>
        <translation>Fichiers trouvés</translation>
    </message>
    <message>
        <source>Sweep rules</source>
        <translation>Règles de nettoyage</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Prêt</translation>
    </message>
    <message>
        <source>The program file has been altered.</source>
        <translation>Le fichier du programme a été modifié.</translation>
    </message>
    <message>
        <source>Selected: %1 of %2</source>
        <translation>Sélectionnés&#xa0;: %1 sur %2</translation>
    </message>
    <message>
        <source>Delete selected files?</source>
        <translation>Supprimer les fichiers sélectionnés&#xa0;?</translation>
    </message>
    <message>
        <source>The record of the last deletion cannot be used (%1). It has been set aside; nothing in the trash was touched.</source>
        <translation>L&apos;enregistrement de la dernière suppression est inutilisable (%1). Il a été mis de côté&#xa0;; rien n&apos;a été touché dans la corbeille.</translation>
    </message>
    <message>
        <source>Close Dustrel without saving the settings?</source>
        <translation>Fermer Dustrel sans enregistrer les paramètres&#xa0;?</translation>
    </message>
    <message>
        <source>Disk Sweeper</source>
        <translation>Nettoyage de disque</translation>
    </message>
</context>
<context>
    <name>dustrel::TForm2</name>
    <message>
        <source>Equal to</source>
        <translation>Égal à</translation>
    </message>
    <message>
        <source>Greater than</source>
        <translation>Supérieur à</translation>
    </message>
    <message>
        <source>Greater than or equal to</source>
        <translation>Supérieur ou égal à</translation>
    </message>
    <message>
        <source>Less than</source>
        <translation>Inférieur à</translation>
    </message>
    <message>
        <source>Less than or equal to</source>
        <translation>Inférieur ou égal à</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucun</translation>
    </message>
    <message>
        <source>Location:</source>
        <translation>Emplacement&#xa0;:</translation>
    </message>
    <message>
        <source>Browse|Browse for location</source>
        <translation>Parcourir|Rechercher un emplacement</translation>
    </message>
    <message>
        <source>Include Subfolders</source>
        <translation>Inclure les sous-dossiers</translation>
    </message>
    <message>
        <source>File or File Specification:</source>
        <translation>Fichier ou masque de fichier&#xa0;:</translation>
    </message>
    <message>
        <source>File Spec is *.*, *.~*, *.dat, etc...|File Spec is *.*, *.~*, *.dat, etc...</source>
        <translation>Masque comme *.*, *.~*, *.dat, etc.|Masque comme *.*, *.~*, *.dat, etc.</translation>
    </message>
    <message>
        <source>Browse|Browse for file</source>
        <translation>Parcourir|Rechercher un fichier</translation>
    </message>
    <message>
        <source>File Age:</source>
        <translation>Âge du fichier&#xa0;:</translation>
    </message>
    <message>
        <source>Days</source>
        <translation>jours</translation>
    </message>
    <message>
        <source>File Size:</source>
        <translation>Taille du fichier&#xa0;:</translation>
    </message>
    <message>
        <source>Bytes</source>
        <translation>octets</translation>
    </message>
    <message>
        <source>KBytes</source>
        <translation>Ko</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Emplacement</translation>
    </message>
    <message>
        <source>File or File Specification</source>
        <translation>Fichier ou masque de fichier</translation>
    </message>
    <message>
        <source>File Age</source>
        <translation>Âge du fichier</translation>
    </message>
    <message>
        <source>File Age in Days</source>
        <translation>Âge du fichier en jours</translation>
    </message>
    <message>
        <source>File Size</source>
        <translation>Taille du fichier</translation>
    </message>
    <message>
        <source>File Size Amount</source>
        <translation>Valeur de la taille du fichier</translation>
    </message>
    <message>
        <source>File Size Unit</source>
        <translation>Unité de la taille du fichier</translation>
    </message>
    <message>
        <source>Browse for location</source>
        <translation>Rechercher un emplacement</translation>
    </message>
    <message>
        <source>Browse for file</source>
        <translation>Rechercher un fichier</translation>
    </message>
    <message>
        <source>Dustrel Folder Location</source>
        <translation>Dossier pour Dustrel</translation>
    </message>
    <message>
        <source>Dustrel Files</source>
        <translation>Fichiers pour Dustrel</translation>
    </message>
    <message>
        <source>All Files (*.*)</source>
        <translation>Tous les fichiers (*.*)</translation>
    </message>
    <message>
        <source>&amp;Except:</source>
        <translation>&amp;Exceptions&#xa0;:</translation>
    </message>
    <message>
        <source>Names to leave alone, such as *.keep;important*|Names to leave alone, such as *.keep;important*</source>
        <translation>Noms à laisser, par exemple *.keep;important*|Noms à laisser, par exemple *.keep;important*</translation>
    </message>
    <message>
        <source>Except</source>
        <translation>Exceptions</translation>
    </message>
</context>
<context>
    <name>dustrel::TForm3</name>
    <message>
        <source>Status:</source>
        <translation>État&#xa0;:</translation>
    </message>
    <message>
        <source>Found:</source>
        <translation>Trouvé&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Arrêter</translation>
    </message>
    <message>
        <source>Dustrel in Process!</source>
        <translation>Dustrel en cours&#xa0;!</translation>
    </message>
</context>
<context>
    <name>dustrel::TfrmAbout</name>
    <message>
        <source>Physical Memory Available to Windows:</source>
        <translation>Mémoire disponible pour Windows&#xa0;:</translation>
    </message>
    <message>
        <source>System Resources:</source>
        <translation>Ressources système&#xa0;:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>À propos de %1</translation>
    </message>
    <message>
        <source>%1% Free</source>
        <translation>%1&#xa0;% libres</translation>
    </message>
</context>
<context>
    <name>dustrel::Uninstall</name>
    <message>
        <source>Remove Dustrel</source>
        <translation>Supprimer Dustrel</translation>
    </message>
    <message>
        <source>Continuing will remove Dustrel from your computer.  Do you want to do this?</source>
        <translation>Dustrel va être supprimé de votre ordinateur.  Voulez-vous continuer&#xa0;?</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Oui</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Non</translation>
    </message>
</context>
<context>
    <name>setup::DisplayCheck</name>
    <message>
        <source>Dustrel Setup needs a graphical display: neither DISPLAY nor WAYLAND_DISPLAY is set.
</source>
        <translation>L&apos;installation de Dustrel nécessite un affichage graphique&#xa0;: ni DISPLAY ni WAYLAND_DISPLAY n&apos;est défini.
</translation>
    </message>
</context>
<context>
    <name>setup::Installation</name>
    <message>
        <source>Failed to create key Dustrel</source>
        <translation>Impossible de créer la clé Dustrel</translation>
    </message>
    <message>
        <source>Failed to set data for &apos;%1&apos;</source>
        <translation>Impossible d&apos;enregistrer les données de «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>Cannot copy &apos;%1&apos; to &apos;%2&apos;: %3</source>
        <translation>Impossible de copier «&#xa0;%1&#xa0;» vers «&#xa0;%2&#xa0;»&#xa0;: %3</translation>
    </message>
    <message>
        <source>Dustrel Help</source>
        <translation>Aide de Dustrel</translation>
    </message>
    <message>
        <source>Uninstall Dustrel</source>
        <translation>Désinstaller Dustrel</translation>
    </message>
</context>
<context>
    <name>setup::TForm1</name>
    <message>
        <source>Dustrel Setup</source>
        <translation>Installation de Dustrel</translation>
    </message>
    <message>
        <source>Dustrel for Windows 95</source>
        <translation>Dustrel pour Windows 95</translation>
    </message>
    <message>
        <source>All rights reserved.</source>
        <translation>Tous droits réservés.</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>The picture of the Dustrel installation</source>
        <translation>L&apos;image de l&apos;installation de Dustrel</translation>
    </message>
</context>
<context>
    <name>setup::TForm2</name>
    <message>
        <source>Welcome to Dustrel Setup program.  This program will install Dustrel on your computer.</source>
        <translation>Bienvenue dans le programme d&apos;installation de Dustrel.  Ce programme va installer Dustrel sur votre ordinateur.</translation>
    </message>
    <message>
        <source>It is strongly recommended that you exit all Windows programs before running this Setup program.</source>
        <translation>Il est fortement recommandé de quitter tous les programmes Windows avant d&apos;exécuter ce programme d&apos;installation.</translation>
    </message>
    <message>
        <source>Click Cancel to quit Setup and then close any programs you have running.  Click Next to continue with the Setup program.</source>
        <translation>Cliquez sur Annuler pour quitter l&apos;installation, puis fermez les programmes en cours.  Cliquez sur Suivant pour poursuivre l&apos;installation.</translation>
    </message>
    <message>
        <source>Dustrel is free software under the terms of the licence in License.txt, which comes with it.</source>
        <translation>Dustrel est un logiciel libre, distribué selon les termes de la licence fournie dans License.txt.</translation>
    </message>
    <message>
        <source>It is provided as is, without any warranty: you use it at your own risk.</source>
        <translation>Il est fourni tel quel, sans aucune garantie&#xa0;: vous l&apos;utilisez à vos propres risques.</translation>
    </message>
    <message>
        <source>Setup will install Dustrel in the following directory.</source>
        <translation>Dustrel va être installé dans le dossier suivant.</translation>
    </message>
    <message>
        <source>To install in this directory, click Next.</source>
        <translation>Pour installer dans ce dossier, cliquez sur Suivant.</translation>
    </message>
    <message>
        <source>To install in a different directory, click Browse and choose the directory.</source>
        <translation>Pour installer dans un autre dossier, cliquez sur Parcourir et choisissez le dossier.</translation>
    </message>
    <message>
        <source>Setup is ready to install Dustrel in the following directory:</source>
        <translation>Le programme d&apos;installation est prêt à installer Dustrel dans le dossier suivant&#xa0;:</translation>
    </message>
    <message>
        <source>-Click Next to start installation<byte value="xd"/>   -Click Back to change setup options<byte value="xd"/>      -Click Cancel to cancel this install</source>
        <translation>-Suivant&#xa0;: lancer l&apos;installation<byte value="xd"/>   -Précédent&#xa0;: modifier les options<byte value="xd"/>      -Annuler&#xa0;: abandonner l&apos;installation</translation>
    </message>
    <message>
        <source>Installing...</source>
        <translation>Installation en cours...</translation>
    </message>
    <message>
        <source>Install Directory</source>
        <translation>Dossier d&apos;installation</translation>
    </message>
    <message>
        <source>Dustrel Setup</source>
        <translation>Installation de Dustrel</translation>
    </message>
    <message>
        <source>Setup picture</source>
        <translation>Image de l&apos;installation</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Parcourir...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>&lt; &amp;Back</source>
        <translation>&lt; &amp;Précédent</translation>
    </message>
    <message>
        <source>&amp;Next &gt;</source>
        <translation>&amp;Suivant &gt;</translation>
    </message>
</context>
</TS>
