<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>dustrel::AboutFigures</name>
    <message>
        <source>%1 KB</source>
        <translation>%1 Ko</translation>
    </message>
</context>
<context>
    <name>dustrel::CommandLine</name>
    <message>
        <source>Dustrel: %1 (see Dustrel --help)
</source>
        <translation>Dustrel&#xa0;: %1 (voir Dustrel --help)
</translation>
    </message>
    <message>
        <source>An unexpected error occurred
</source>
        <translation>Une erreur inattendue s&apos;est produite
</translation>
    </message>
    <message>
        <source>Dustrel: the list could not be written
</source>
        <translation>Dustrel&#xa0;: la liste n&apos;a pas pu être écrite
</translation>
    </message>
    <message>
        <source>Dustrel: %1
</source>
        <translation>Dustrel&#xa0;: %1
</translation>
    </message>
    <message>
        <source>unknown argument &quot;%1&quot; after --rules</source>
        <translation>argument inconnu «&#xa0;%1&#xa0;» après --rules</translation>
    </message>
    <message>
        <source>Dustrel: the rule list could not be written
</source>
        <translation>Dustrel&#xa0;: la liste des règles n&apos;a pas pu être écrite
</translation>
    </message>
    <message>
        <source>Dustrel: the rule list could not be saved
</source>
        <translation>Dustrel&#xa0;: la liste des règles n&apos;a pas pu être enregistrée
</translation>
    </message>
    <message>
        <source>--except takes one text of name patterns separated by &apos;;&apos; (see Dustrel --help)</source>
        <translation>--except prend un texte de motifs de noms séparés par &apos;;&apos; (voir Dustrel --help)</translation>
    </message>
    <message>
        <source>--add-rule takes LOCATION SPEC [AGE [SIZE [SUBFOLDERS]]] [--except PATTERNS] (see Dustrel --help)</source>
        <translation>--add-rule prend EMPLACEMENT MOTIF [ÂGE [TAILLE [SOUS-DOSSIERS]]] [--except EXCEPTIONS] (voir Dustrel --help)</translation>
    </message>
    <message>
        <source>--remove-rule takes the number of one rule, from 1 (see Dustrel --rules)</source>
        <translation>--remove-rule prend le numéro d&apos;une règle, à partir de 1 (voir Dustrel --rules)</translation>
    </message>
    <message>
        <source>the rule list is empty</source>
        <translation>la liste des règles est vide</translation>
    </message>
    <message>
        <source>there is only rule 1</source>
        <translation>il n&apos;y a que la règle 1</translation>
    </message>
    <message>
        <source>the rules are 1 to %1</source>
        <translation>les règles vont de 1 à %1</translation>
    </message>
    <message>
        <source>there is no rule &apos;%1&apos;: %2 (see Dustrel --rules)</source>
        <translation>il n&apos;y a pas de règle «&#xa0;%1&#xa0;»&#xa0;: %2 (voir Dustrel --rules)</translation>
    </message>
    <message>
        <source>y</source>
        <extracomment>The letter that answers the terminal&apos;s question with yes, as in its &quot;[y/N]&quot;.</extracomment>
        <translation>o</translation>
    </message>
    <message>
        <source>yes</source>
        <extracomment>The word that answers the terminal&apos;s question with yes.</extracomment>
        <translation>oui</translation>
    </message>
    <message>
        <source>Dustrel: nothing was deleted: Confirm Delete is on and no terminal is there to ask (--yes answers the question)</source>
        <translation>Dustrel&#xa0;: rien n&apos;a été supprimé&#xa0;: «&#xa0;Confirmer la suppression&#xa0;» est activé et aucun terminal ne permet de demander (--yes répond à la question)</translation>
    </message>
    <message>
        <source>Delete %1 found by Dustrel? [y/N] </source>
        <translation>Dustrel a trouvé %1. Supprimer&#xa0;? [o/N] </translation>
    </message>
    <message>
        <source>Nothing was deleted.</source>
        <translation>Rien n&apos;a été supprimé.</translation>
    </message>
    <message>
        <source>unknown argument &quot;%1&quot; after --undo</source>
        <translation>argument inconnu «&#xa0;%1&#xa0;» après --undo</translation>
    </message>
    <message>
        <source>Dustrel: the record of the last deletion cannot be used (%1). It has been set aside; nothing in the trash was touched.
</source>
        <translation>Dustrel&#xa0;: l&apos;enregistrement de la dernière suppression est inutilisable (%1). Il a été mis de côté&#xa0;; rien n&apos;a été touché dans la corbeille.
</translation>
    </message>
    <message>
        <source>Nothing to undo: no deletion into the trash is on record.</source>
        <translation>Rien à annuler&#xa0;: aucune suppression vers la corbeille n&apos;est enregistrée.</translation>
    </message>
    <message>
        <source>--at needs a date, such as 2027-02-01,</source>
        <translation>--at demande une date, comme 2027-02-01,</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is no date; --at takes one as 2027-02-01</source>
        <translation>«&#xa0;%1&#xa0;» n&apos;est pas une date&#xa0;; --at en prend une comme 2027-02-01</translation>
    </message>
    <message>
        <source>unknown argument &quot;%1&quot; after --list</source>
        <translation>argument inconnu «&#xa0;%1&#xa0;» après --list</translation>
    </message>
    <message>
        <source>--json and --null do not go together: a JSON line holds any name</source>
        <translation>--json et --null ne vont pas ensemble&#xa0;: une ligne JSON contient n&apos;importe quel nom</translation>
    </message>
    <message>
        <source>--trash and --for-good do not go together</source>
        <translation>--trash et --for-good ne vont pas ensemble</translation>
    </message>
    <message>
        <source>unknown argument &quot;%1&quot; after --sweep</source>
        <translation>argument inconnu «&#xa0;%1&#xa0;» après --sweep</translation>
    </message>
    <message>
        <source>Usage: Dustrel [-a | -h | -u | --list [--null | --json] [--at DATE] | --rules
               | --add-rule LOCATION SPEC [AGE [SIZE [SUBFOLDERS]]]
                 [--except PATTERNS]
               | --sweep [--trash | --for-good] [--yes] [--json] | --undo
               | --remove-rule N | --help | --version]

Dustrel sweeps the folders of its rule list for files to delete. No sweep
lists or deletes a file, or enters a folder, kept with File &gt; Never Sweep
This (Options &gt; Kept Files... shows them and lets them go).

  (nothing)      open the main window
  -a             sweep, delete what is found (asking once when Confirm
                 Delete is on) and close; -A, /a and /A do the same
  -h             open only the help
  -u             uninstall Dustrel
  --list         sweep without a window and print one line per file found:
                 its size in bytes, its last-write time (ISO 8601, local
                 time) and its path, separated by tabs, the path last: it
                 is all that follows the second tab, tabs included; nothing
                 is deleted. On a terminal a name shows as ls shows it
                 there (quoted in its shell-escape style, so that control
                 characters show as $&apos;\033&apos;); into a pipe or a file the
                 path goes as its bytes are
  --list --null  the same, each record ended by NUL instead of a newline,
                 for names that hold a newline:
                   Dustrel --list --null | cut -z -f3- | xargs -0 ls -l
  --list --json  the same as JSON Lines, one object per file: &quot;path&quot;,
                 &quot;path_bytes&quot; (base64, only for a name that is no valid
                 UTF-8; &quot;path&quot; then shows each bad part as U+FFFD), &quot;size&quot;,
                 &quot;modified&quot;, &quot;rule&quot; (its number, from 1) and &quot;why&quot; (the
                 rule&apos;s &quot;spec&quot;, &quot;age&quot; and &quot;size&quot; texts, and &quot;except&quot; for
                 a rule with an exception); a last object {&quot;files&quot;: N,
                 &quot;bytes&quot;: B} ends a whole list
  --list --at DATE
                 list what a sweep would find on DATE (as 2027-02-01): ages
                 are counted to that day, at this time of day; only the day
                 matters, as ages are whole calendar days
  --rules        print the rule list, one rule a line: location, specs,
                 age, size and subfolders as the rule list shows them,
                 separated by tabs (a tab, a newline or a backslash in a
                 text shows as \t, \n or \\); a rule with an exception has
                 it as a sixth field
  --add-rule LOCATION SPEC [AGE [SIZE [SUBFOLDERS]]]
                 add a rule at the end of the list, its texts as the rule
                 list shows them: AGE as &quot;&gt; 30 Days&quot;, SIZE as &quot;&gt; 100 KBytes&quot;
                 or &quot;&lt; 1,000 Bytes&quot; (&quot;&gt; &quot;, &quot;&lt; &quot; and &quot;= &quot; with their blank,
                 &quot;&gt;=&quot; and &quot;&lt;=&quot; without one), both &quot;None&quot; (the default) for
                 no criterion, SUBFOLDERS &quot;Yes&quot; (the default) or &quot;No&quot;; a
                 relative LOCATION is taken from the current folder
  --add-rule ... --except PATTERNS
                 the rule&apos;s exception: name patterns separated by &apos;;&apos;, as
                 &quot;*.keep;important*&quot;; a file whose name matches one is not
                 listed, a folder whose name matches one is not entered
  --remove-rule N
                 remove rule N, counted from 1 as --rules prints them
  --sweep        sweep without a window and delete what is found (the files
                 --list prints), into the trash or for good as the Recycle
                 option says; with Confirm Delete on it asks first on the
                 terminal, and deletes nothing where it cannot ask. What it
                 did goes to standard error; File &gt; Undo Delete and --undo
                 put back what went into the trash. Rules that would take
                 every file of a system folder are left out, as after -a
  --sweep --trash, --sweep --for-good
                 into the trash, or for good, whatever the Recycle option
  --sweep --yes  answer the question with yes (for a timer or a script)
  --sweep --json print the --list --json lines of the files found, each with
                 its &quot;outcome&quot;: &quot;trashed&quot;, &quot;deleted&quot; or &quot;failed&quot; (with
                 a &quot;reason&quot;); the last object also counts those &quot;failed&quot;
  --undo         put back the files of the last deletion into the trash,
                 as File &gt; Undo Delete does
  --help         show this text
  --version      show the version

Only the first argument counts (and the options above after it); any other
first argument opens the main window. Without a display, -a, -h, -u and a
start without arguments end with 2, and so does an unknown option.
--list and --rules end with 0 when done, 1 for an unknown argument or when
the list could not be written, and 2 when a rule or the settings could not
be read (the reason goes to standard error). --list, --rules, --help and
--version write no file, not even the settings. --add-rule and --remove-rule
change the settings under their lock, as a closing main window does, and
end with 2, changing nothing, for a text, a number or settings they cannot
take; a main window open meanwhile writes its own rule list when it closes.
--sweep ends with 0 when done (also when nothing was found or the question
was answered no), 1 for an unknown argument, 2 when a rule or the settings
could not be read or nobody could be asked (nothing is deleted then), and 3
when some files could not be deleted (the rest were). --undo ends with 0
(also with nothing to undo), 2 for a record it cannot read, and 3 when some
files could not be restored.
More in the manual page dustrel(1), where it is installed.
</source>
        <translation>Usage&#xa0;: Dustrel [-a | -h | -u | --list [--null | --json] [--at DATE] | --rules
               | --add-rule EMPLACEMENT MOTIF [ÂGE [TAILLE [SOUS-DOSSIERS]]]
                 [--except EXCEPTIONS]
               | --sweep [--trash | --for-good] [--yes] [--json] | --undo
               | --remove-rule N | --help | --version]

Dustrel cherche les fichiers à supprimer dans les dossiers de ses règles. Aucune
recherche ne liste ni ne supprime un fichier gardé par Fichier &gt; Ne jamais
nettoyer, ni n&apos;entre dans un tel dossier (Options &gt; Fichiers conservés...).

  (rien)         ouvre la fenêtre principale
  -a             recherche, supprime ce qu&apos;il trouve (question si «&#xa0;Confirmer la
                 suppression&#xa0;» est coché), se ferme&#xa0;; idem -A, /a, /A
  -h             ouvre seulement l&apos;aide
  -u             désinstalle Dustrel
  --list         recherche sans fenêtre et affiche une ligne par fichier
                 trouvé&#xa0;: sa taille en octets, sa dernière modification
                 (ISO 8601, heure locale) et son chemin, séparés par des
                 tabulations, le chemin en dernier&#xa0;: il est tout ce qui suit la
                 deuxième tabulation&#xa0;; rien n&apos;est supprimé. Sur un terminal, un
                 nom s&apos;affiche comme ls l&apos;y affiche (entre guillemets, style
                 shell-escape, les caractères de contrôle comme $&apos;\033&apos;)&#xa0;; dans
                 un tube ou un fichier, le chemin part tel quel, octet par octet
  --list --null  de même, chaque enregistrement terminé par NUL au lieu d&apos;un
                 saut de ligne, pour les noms qui contiennent un saut de ligne&#xa0;:
                   Dustrel --list --null | cut -z -f3- | xargs -0 ls -l
  --list --json  de même en JSON Lines, un objet par fichier&#xa0;: &quot;path&quot;,
                 &quot;path_bytes&quot; (base64, seulement pour un nom qui n&apos;est pas de
                 l&apos;UTF-8 valide&#xa0;; &quot;path&quot; y montre chaque partie fautive en
                 U+FFFD), &quot;size&quot;, &quot;modified&quot;, &quot;rule&quot; (son numéro, dès 1) et
                 &quot;why&quot; (&quot;spec&quot;, &quot;age&quot; et &quot;size&quot; de la règle, et &quot;except&quot; pour
                 une règle avec exception)&#xa0;; un dernier objet {&quot;files&quot;: N,
                 &quot;bytes&quot;: B} clôt une liste complète
  --list --at DATE
                 liste ce qu&apos;une recherche trouverait le jour DATE (comme
                 2027-02-01)&#xa0;: les âges comptent jusqu&apos;à ce jour, à l&apos;heure
                 actuelle&#xa0;; seul le jour compte, les âges étant en jours entiers
  --rules        affiche les règles, une par ligne&#xa0;: emplacement, motifs, âge,
                 taille et sous-dossiers comme la liste les affiche, séparés par
                 des tabulations (une tabulation, un saut de ligne ou une barre
                 oblique inverse s&apos;affiche comme \t, \n ou \\)&#xa0;; une règle avec
                 exception l&apos;a en sixième champ
  --add-rule EMPLACEMENT MOTIF [ÂGE [TAILLE [SOUS-DOSSIERS]]]
                 ajoute une règle à la fin de la liste, ses textes tels que la
                 liste des règles les affiche&#xa0;: ÂGE comme &quot;&gt; 30 Days&quot;, TAILLE
                 comme &quot;&gt; 100 KBytes&quot; ou &quot;&lt; 1,000 Bytes&quot; (&quot;&gt; &quot;, &quot;&lt; &quot; et &quot;= &quot;
                 avec leur espace, &quot;&gt;=&quot; et &quot;&lt;=&quot; sans), les deux &quot;None&quot; (par
                 défaut) pour aucun critère, SOUS-DOSSIERS &quot;Yes&quot; (par défaut) ou
                 &quot;No&quot;&#xa0;; un EMPLACEMENT relatif part du dossier courant
  --add-rule ... --except EXCEPTIONS
                 l&apos;exception de la règle&#xa0;: des motifs de noms séparés par &apos;;&apos;,
                 comme &quot;*.keep;important*&quot;&#xa0;; un fichier au nom correspondant
                 n&apos;est pas listé, un dossier au nom correspondant pas parcouru
  --remove-rule N
                 retire la règle N, comptée dès 1 comme --rules les affiche
  --sweep        recherche sans fenêtre et supprime ce que --list affiche, dans
                 la corbeille ou définitivement selon «&#xa0;Utiliser la
                 corbeille&#xa0;»&#xa0;; avec «&#xa0;Confirmer la suppression&#xa0;», il demande
                 d&apos;abord sur le terminal et, sans lui, ne supprime rien. Le
                 bilan part sur stderr&#xa0;; Fichier &gt; Annuler la suppression et
                 --undo rendent ce qui est allé à la corbeille. Les règles
                 visant tout un dossier système sont écartées, comme avec -a
  --sweep --trash, --sweep --for-good
                 dans la corbeille, ou définitivement, quelle que soit l&apos;option
  --sweep --yes  répond oui à la question (pour un minuteur ou un script)
  --sweep --json affiche les lignes --list --json des fichiers trouvés, chacune
                 avec son &quot;outcome&quot;&#xa0;: &quot;trashed&quot;, &quot;deleted&quot; ou &quot;failed&quot; (avec une
                 &quot;reason&quot;)&#xa0;; le dernier objet compte aussi les &quot;failed&quot;
  --undo         restaure les fichiers que la dernière suppression a mis à la
                 corbeille, comme Fichier &gt; Annuler la suppression
  --help         affiche ce texte
  --version      affiche la version

Seul le premier argument compte (et les options ci-dessus après lui)&#xa0;; tout
autre premier argument ouvre la fenêtre principale. Sans affichage, -a, -h, -u
et un démarrage sans argument se terminent avec 2, comme une option inconnue.
--list et --rules se terminent avec 0 en cas de succès, 1 pour un argument
inconnu ou une liste non écrite, et 2 si une règle ou les paramètres sont
illisibles (la raison part sur la sortie d&apos;erreur). --list, --rules, --help et
--version n&apos;écrivent aucun fichier, pas même les paramètres. --add-rule et
--remove-rule modifient les paramètres sous leur verrou, comme une fenêtre
principale qui se ferme, et se terminent avec 2, sans rien changer, pour un
texte, un nombre ou des paramètres refusés&#xa0;; une fenêtre principale ouverte
entre-temps écrit sa propre liste de règles en se fermant. --sweep se termine
avec 0 en cas de succès (même si rien n&apos;est trouvé ou si la réponse est non), 1
pour un argument inconnu, 2 si une règle ou les paramètres sont illisibles ou si
personne n&apos;a pu être interrogé (rien n&apos;est supprimé), et 3 si certains fichiers
n&apos;ont pu être supprimés. --undo se termine avec 0 (même sans rien à faire), 2
pour un enregistrement illisible, et 3 si des fichiers n&apos;ont pu être restaurés.
Plus d&apos;informations dans la page de manuel dustrel(1), là où elle est installée.
</translation>
    </message>
    <message>
        <source>the location &apos;%1&apos; begins with ~, which a shell reads as the home folder but a rule does not; write the folder&apos;s path</source>
        <translation>l&apos;emplacement «&#xa0;%1&#xa0;» commence par ~, qu&apos;un shell lit comme le dossier personnel mais pas une règle&#xa0;; écrivez le chemin du dossier</translation>
    </message>
    <message>
        <source>the age &apos;%1&apos; has no comparison; write it as the rule list shows it, such as &apos;%2&apos;</source>
        <translation>l&apos;âge «&#xa0;%1&#xa0;» n&apos;a pas de comparaison&#xa0;; écrivez-le comme la liste des règles l&apos;affiche, par exemple «&#xa0;%2&#xa0;»</translation>
    </message>
    <message>
        <source>the age &apos;%1&apos; would read as no criterion; the rule list writes the comparison as &apos;&gt; &apos;, &apos;&lt; &apos;, &apos;= &apos;, &apos;&gt;=&apos; or &apos;&lt;=&apos; before the number</source>
        <translation>l&apos;âge «&#xa0;%1&#xa0;» serait lu comme aucun critère&#xa0;; la liste des règles écrit la comparaison «&#xa0;&gt; &#xa0;», «&#xa0;&lt; &#xa0;», «&#xa0;= &#xa0;», «&#xa0;&gt;=&#xa0;» ou «&#xa0;&lt;=&#xa0;» avant le nombre</translation>
    </message>
    <message>
        <source>the age &apos;%1&apos; would read as &apos;%2&apos;; the rule list writes the comparison as &apos;&gt; &apos;, &apos;&lt; &apos;, &apos;= &apos;, &apos;&gt;=&apos; or &apos;&lt;=&apos; before the number</source>
        <translation>l&apos;âge «&#xa0;%1&#xa0;» serait lu comme «&#xa0;%2&#xa0;»&#xa0;; la liste des règles écrit la comparaison «&#xa0;&gt; &#xa0;», «&#xa0;&lt; &#xa0;», «&#xa0;= &#xa0;», «&#xa0;&gt;=&#xa0;» ou «&#xa0;&lt;=&#xa0;» avant le nombre</translation>
    </message>
    <message>
        <source>the size &apos;%1&apos; has no comparison; write it as the rule list shows it, such as &apos;%2&apos;</source>
        <translation>la taille «&#xa0;%1&#xa0;» n&apos;a pas de comparaison&#xa0;; écrivez-la comme la liste des règles l&apos;affiche, par exemple «&#xa0;%2&#xa0;»</translation>
    </message>
    <message>
        <source>the size &apos;%1&apos; would read as no criterion; the rule list writes the comparison as &apos;&gt; &apos;, &apos;&lt; &apos;, &apos;= &apos;, &apos;&gt;=&apos; or &apos;&lt;=&apos; before the number</source>
        <translation>la taille «&#xa0;%1&#xa0;» serait lue comme aucun critère&#xa0;; la liste des règles écrit la comparaison «&#xa0;&gt; &#xa0;», «&#xa0;&lt; &#xa0;», «&#xa0;= &#xa0;», «&#xa0;&gt;=&#xa0;» ou «&#xa0;&lt;=&#xa0;» avant le nombre</translation>
    </message>
    <message>
        <source>the size &apos;%1&apos; would read as &apos;%2&apos;; the rule list writes the comparison as &apos;&gt; &apos;, &apos;&lt; &apos;, &apos;= &apos;, &apos;&gt;=&apos; or &apos;&lt;=&apos; before the number</source>
        <translation>la taille «&#xa0;%1&#xa0;» serait lue comme «&#xa0;%2&#xa0;»&#xa0;; la liste des règles écrit la comparaison «&#xa0;&gt; &#xa0;», «&#xa0;&lt; &#xa0;», «&#xa0;= &#xa0;», «&#xa0;&gt;=&#xa0;» ou «&#xa0;&lt;=&#xa0;» avant le nombre</translation>
    </message>
    <message>
        <source>the age &apos;%1&apos; is below 0 days</source>
        <translation>l&apos;âge «&#xa0;%1&#xa0;» est inférieur à 0 jour</translation>
    </message>
    <message>
        <source>the size &apos;%1&apos; is below 0</source>
        <translation>la taille «&#xa0;%1&#xa0;» est inférieure à 0</translation>
    </message>
    <message>
        <source>subfolders are &apos;Yes&apos; or &apos;No&apos;, not &apos;%1&apos;</source>
        <translation>les sous-dossiers valent «&#xa0;Yes&#xa0;» ou «&#xa0;No&#xa0;», pas «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>Dustrel: no display to open a window on; `Dustrel --help` lists what runs without one
</source>
        <translation>Dustrel&#xa0;: aucun affichage pour ouvrir une fenêtre&#xa0;; `Dustrel --help` liste ce qui fonctionne sans
</translation>
    </message>
    <message>
        <source>Dustrel: unknown option &apos;%1&apos;
</source>
        <translation>Dustrel&#xa0;: option inconnue «&#xa0;%1&#xa0;»
</translation>
    </message>
    <message>
        <source>the exception &apos;%1&apos; holds a &apos;/&apos;, but an exception is matched against names, not paths; give name patterns separated by &apos;;&apos;, such as &apos;*.keep;important*&apos;</source>
        <translation>l&apos;exception «&#xa0;%1&#xa0;» contient une «&#xa0;/&#xa0;», mais une exception porte sur des noms, pas sur des chemins&#xa0;; donnez des motifs de noms séparés par «&#xa0;;&#xa0;», comme «&#xa0;*.keep;important*&#xa0;»</translation>
    </message>
</context>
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
    <name>dustrel::LastDeletion</name>
    <message>
        <source>line %1 is cut off</source>
        <translation>la ligne %1 est tronquée</translation>
    </message>
    <message>
        <source>line %1 names no trashed file</source>
        <translation>la ligne %1 ne désigne aucun fichier de la corbeille</translation>
    </message>
    <message>
        <source>it names no file</source>
        <translation>il ne désigne aucun fichier</translation>
    </message>
    <message>
        <source>line 2 is not the record&apos;s generation</source>
        <translation>la ligne 2 n&apos;est pas la génération de l&apos;enregistrement</translation>
    </message>
    <message>
        <source>line 1 is not the record&apos;s header</source>
        <translation>la ligne 1 n&apos;est pas l&apos;en-tête de l&apos;enregistrement</translation>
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
    <name>dustrel::ReadyRules</name>
    <message>
        <source>Old thumbnails</source>
        <translation>Anciennes miniatures</translation>
    </message>
    <message>
        <source>Made over 90 days ago (dated when made, not when shown); made again when needed.</source>
        <translation>Créées il y a plus de 90 jours (datées à leur création, pas à leur affichage)&#xa0;; recréées au besoin.</translation>
    </message>
    <message>
        <source>Old cache files</source>
        <translation>Anciens fichiers de cache</translation>
    </message>
    <message>
        <source>Unchanged for 180 days; programs keep here only what they can fetch or make again.</source>
        <translation>Inchangés depuis 180 jours&#xa0;; les programmes n&apos;y gardent que ce qu&apos;ils peuvent retélécharger ou recréer.</translation>
    </message>
    <message>
        <source>Unfinished downloads (*.part)</source>
        <translation>Téléchargements inachevés (*.part)</translation>
    </message>
    <message>
        <source>What a browser left of a download that never finished; untouched for 7 days.</source>
        <translation>Ce qu&apos;un navigateur a laissé d&apos;un téléchargement jamais terminé&#xa0;; intact depuis 7 jours.</translation>
    </message>
    <message>
        <source>Unfinished downloads (*.crdownload)</source>
        <translation>Téléchargements inachevés (*.crdownload)</translation>
    </message>
    <message>
        <source>Unfinished downloads (*.download)</source>
        <translation>Téléchargements inachevés (*.download)</translation>
    </message>
    <message>
        <source>Editor backups (*~)</source>
        <translation>Sauvegardes d&apos;éditeur (*~)</translation>
    </message>
    <message>
        <source>Copies an editor keeps beside a file it saves, 30 days old; the file itself stays.</source>
        <translation>Copies qu&apos;un éditeur garde à côté du fichier qu&apos;il enregistre, vieilles de 30 jours&#xa0;; le fichier lui-même reste.</translation>
    </message>
    <message>
        <source>Core dumps (core)</source>
        <translation>Vidages mémoire (core)</translation>
    </message>
    <message>
        <source>The memory image of a crashed program, of use only to whoever debugs it.</source>
        <translation>L&apos;image mémoire d&apos;un programme planté, utile seulement à qui le débogue.</translation>
    </message>
    <message>
        <source>Core dumps (core.*)</source>
        <translation>Vidages mémoire (core.*)</translation>
    </message>
    <message>
        <source>Memory images of crashed programs (core.1234); look first: core.zip fits too.</source>
        <translation>Images mémoire de programmes plantés (core.1234)&#xa0;; vérifiez d&apos;abord&#xa0;: core.zip correspond aussi.</translation>
    </message>
    <message>
        <source>Compiled Python files (*.pyc)</source>
        <translation>Fichiers Python compilés (*.pyc)</translation>
    </message>
    <message>
        <source>Compiled copies, 90 days old; Python makes them again from the source.</source>
        <translation>Copies compilées, vieilles de 90 jours&#xa0;; Python les recrée à partir des sources.</translation>
    </message>
    <message>
        <source>Old files in /tmp</source>
        <translation>Anciens fichiers dans /tmp</translation>
    </message>
    <message>
        <source>Yours, unchanged for 10 days: the age at which systemd&apos;s temp cleaner removes them.</source>
        <translation>Les vôtres, inchangés depuis 10 jours&#xa0;: l&apos;âge auquel systemd supprime les fichiers temporaires.</translation>
    </message>
    <message>
        <source>Old files in /var/tmp</source>
        <translation>Anciens fichiers dans /var/tmp</translation>
    </message>
    <message>
        <source>Yours, unchanged for 30 days: the age at which systemd&apos;s temp cleaner removes them.</source>
        <translation>Les vôtres, inchangés depuis 30 jours&#xa0;: l&apos;âge auquel systemd supprime les fichiers temporaires.</translation>
    </message>
    <message>
        <source>Old session log (.xsession-errors.old)</source>
        <translation>Ancien journal de session (.xsession-errors.old)</translation>
    </message>
    <message>
        <source>The log of the session before the last; each log-in starts a new one.</source>
        <translation>Le journal de l&apos;avant-dernière session&#xa0;; chaque connexion en commence un nouveau.</translation>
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
        <translation>un autre fichier est à sa place</translation>
    </message>
    <message>
        <source>a link stands in its place</source>
        <translation>un lien est à sa place</translation>
    </message>
    <message>
        <source>no trash can be had on its file system</source>
        <translation>aucune corbeille n&apos;est possible sur son système de fichiers</translation>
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
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1 selected, %2</source>
        <translation>%1 sélectionnés, %2</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Moved %1 to the trash</source>
        <translation>%1 mis à la corbeille</translation>
    </message>
    <message>
        <source>Deleted %1</source>
        <translation>%1 supprimés</translation>
    </message>
    <message>
        <source>%1 could not be deleted</source>
        <translation>%1 n&apos;ont pas pu être supprimés</translation>
    </message>
    <message>
        <source>it cannot be undone from Dustrel</source>
        <translation>impossible de l&apos;annuler depuis Dustrel</translation>
    </message>
    <message>
        <source>%1; %2</source>
        <translation>%1&#xa0;; %2</translation>
    </message>
    <message>
        <source>Restoring %1...</source>
        <translation>Restauration de %1...</translation>
    </message>
    <message>
        <source>Restored %1</source>
        <translation>%1 restaurés</translation>
    </message>
    <message>
        <source>%1 could not be restored</source>
        <translation>%1 n&apos;ont pas pu être restaurés</translation>
    </message>
    <message>
        <source>No files were found.</source>
        <translation>Aucun fichier n&apos;a été trouvé.</translation>
    </message>
    <message>
        <source>%1, %2, will be moved to the trash.</source>
        <translation>%1, %2, seront mis à la corbeille.</translation>
    </message>
    <message>
        <source>%1, %2, will be deleted for good.</source>
        <translation>%1, %2, seront supprimés définitivement.</translation>
    </message>
    <message>
        <source>%1 selected, %2</source>
        <comment>one</comment>
        <translation>%1 sélectionné, %2</translation>
    </message>
    <message>
        <source>Deleted %1</source>
        <comment>one</comment>
        <translation>%1 supprimé</translation>
    </message>
    <message>
        <source>%1 could not be deleted</source>
        <comment>one</comment>
        <translation>%1 n&apos;a pas pu être supprimé</translation>
    </message>
    <message>
        <source>Restored %1</source>
        <comment>one</comment>
        <translation>%1 restauré</translation>
    </message>
    <message>
        <source>%1 could not be restored</source>
        <comment>one</comment>
        <translation>%1 n&apos;a pas pu être restauré</translation>
    </message>
    <message>
        <source>%1, %2, will be moved to the trash.</source>
        <comment>one</comment>
        <translation>%1, %2, sera mis à la corbeille.</translation>
    </message>
    <message>
        <source>%1, %2, will be deleted for good.</source>
        <comment>one</comment>
        <translation>%1, %2, sera supprimé définitivement.</translation>
    </message>
</context>
<context>
    <name>dustrel::RowDeletion</name>
    <message>
        <source>Deleting %1 of %2...</source>
        <translation>Suppression de %1 sur %2...</translation>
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
    <name>dustrel::SettingsStore</name>
    <message>
        <source>Invalid data type for &apos;%1&apos;</source>
        <translation>Type de données non valide pour «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>Failed to set data for &apos;%1&apos;</source>
        <translation>Impossible d&apos;enregistrer les données de «&#xa0;%1&#xa0;»</translation>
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
    <name>dustrel::SweepRule</name>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>«&#xa0;%1&#xa0;» n&apos;est pas un nombre entier valide</translation>
    </message>
</context>
<context>
    <name>dustrel::SweepRun</name>
    <message>
        <source>%1 more shortcut could not be read either</source>
        <translation>%1 autre raccourci n&apos;a pas pu être lu non plus</translation>
    </message>
    <message>
        <source>%1 more shortcuts could not be read either</source>
        <translation>%1 autres raccourcis n&apos;ont pas pu être lus non plus</translation>
    </message>
    <message>
        <source>Searching!!</source>
        <translation>Recherche en cours&#xa0;!!</translation>
    </message>
    <message>
        <source>Search Finished!!</source>
        <translation>Recherche terminée&#xa0;!!</translation>
    </message>
    <message>
        <source>Search Aborted!!</source>
        <translation>Recherche interrompue&#xa0;!!</translation>
    </message>
    <message>
        <source>Searching for </source>
        <translation>Recherche de </translation>
    </message>
    <message>
        <source>Searching for broken shortcuts</source>
        <translation>Recherche des raccourcis cassés</translation>
    </message>
    <message>
        <source>Testing Shortcuts...</source>
        <translation>Vérification des raccourcis...</translation>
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
    <name>platform::AnimationControl</name>
    <message>
        <source>Cannot open the animation resource %1</source>
        <translation>Impossible d&apos;ouvrir la ressource d&apos;animation %1</translation>
    </message>
</context>
<context>
    <name>platform::Artwork</name>
    <message>
        <source>A computer with diskettes and compact discs</source>
        <translation>Un ordinateur avec des disquettes et des CD</translation>
    </message>
    <message>
        <source>A broom sweeping</source>
        <translation>Un balai qui balaie</translation>
    </message>
    <message>
        <source>A broom sweeping into a dustpan</source>
        <translation>Un balai qui balaie dans une pelle</translation>
    </message>
</context>
<context>
    <name>platform::DesktopEntry</name>
    <message>
        <source>The shortcut&apos;s %1 is not valid UTF-8 text</source>
        <translation>Le champ «&#xa0;%1&#xa0;» du raccourci n&apos;est pas un texte UTF-8 valide</translation>
    </message>
    <message>
        <source>The shortcut&apos;s %1 holds a control character</source>
        <translation>Le champ «&#xa0;%1&#xa0;» du raccourci contient un caractère de contrôle</translation>
    </message>
    <message>
        <source>The shortcut&apos;s %1 has no valid locale</source>
        <translation>Le champ «&#xa0;%1&#xa0;» du raccourci n&apos;a pas de langue valide</translation>
    </message>
    <message>
        <source>Cannot write the shortcut &apos;%1&apos;: %2</source>
        <translation>Impossible d&apos;écrire le raccourci «&#xa0;%1&#xa0;»&#xa0;: %2</translation>
    </message>
    <message>
        <source>The shortcut &apos;%1&apos; has no target</source>
        <translation>Le raccourci «&#xa0;%1&#xa0;» n&apos;a pas de cible</translation>
    </message>
    <message>
        <source>name</source>
        <translation>nom</translation>
    </message>
    <message>
        <source>target path</source>
        <translation>chemin de la cible</translation>
    </message>
    <message>
        <source>arguments</source>
        <translation>arguments</translation>
    </message>
    <message>
        <source>description</source>
        <translation>description</translation>
    </message>
    <message>
        <source>working directory</source>
        <translation>dossier de travail</translation>
    </message>
    <message>
        <source>icon</source>
        <translation>icône</translation>
    </message>
    <message>
        <source>categories</source>
        <translation>catégories</translation>
    </message>
    <message>
        <source>window class</source>
        <translation>classe de fenêtre</translation>
    </message>
    <message>
        <source>program to try</source>
        <translation>programme à essayer</translation>
    </message>
    <message>
        <source>The shortcut &apos;%1&apos; has no name</source>
        <translation>Le raccourci «&#xa0;%1&#xa0;» n&apos;a pas de nom</translation>
    </message>
    <message>
        <source>The shortcut&apos;s action &apos;%1&apos; has no usable name</source>
        <translation>L&apos;action «&#xa0;%1&#xa0;» du raccourci n&apos;a pas de nom utilisable</translation>
    </message>
    <message>
        <source>action name</source>
        <translation>nom d&apos;action</translation>
    </message>
    <message>
        <source>The shortcut has no file name</source>
        <translation>Le raccourci n&apos;a pas de nom de fichier</translation>
    </message>
    <message>
        <source>The command line has an unterminated quote</source>
        <translation>La ligne de commande contient un guillemet non fermé</translation>
    </message>
    <message>
        <source>Cannot read the shortcut &apos;%1&apos;</source>
        <translation>Impossible de lire le raccourci «&#xa0;%1&#xa0;»</translation>
    </message>
</context>
<context>
    <name>platform::ErrorDisplay</name>
    <message>
        <source>An unexpected error occurred</source>
        <translation>Une erreur inattendue s&apos;est produite</translation>
    </message>
</context>
<context>
    <name>platform::HelpViewer</name>
    <message>
        <source>Cannot open the help contents file &apos;%1&apos;.</source>
        <translation>Impossible d&apos;ouvrir le fichier de sommaire de l&apos;aide «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>Cannot open the help file &apos;%1&apos;.</source>
        <translation>Impossible d&apos;ouvrir le fichier d&apos;aide «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Sommaire</translation>
    </message>
    <message>
        <source>Topic</source>
        <translation>Rubrique</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Plus</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Précédent</translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation>&amp;Suivant</translation>
    </message>
    <message>
        <source>The contents list no topics.</source>
        <translation>Le sommaire ne cite aucune rubrique.</translation>
    </message>
    <message>
        <source>Topic not found</source>
        <translation>Rubrique introuvable</translation>
    </message>
    <message>
        <source>The topic “%1” is not in the help file.</source>
        <translation>La rubrique «&#xa0;%1&#xa0;» ne figure pas dans le fichier d&apos;aide.</translation>
    </message>
</context>
<context>
    <name>platform::HiveFile</name>
    <message>
        <source>the quoted text does not end on its line</source>
        <translation>le texte entre guillemets ne se termine pas sur sa ligne</translation>
    </message>
    <message>
        <source>a backslash in a quoted text is followed by neither \ nor &quot;</source>
        <translation>une barre oblique inverse dans un texte entre guillemets n&apos;est suivie ni de \ ni de &quot;</translation>
    </message>
    <message>
        <source>the hexadecimal data is not a list of two-digit bytes</source>
        <translation>les données hexadécimales ne sont pas une liste d&apos;octets à deux chiffres</translation>
    </message>
    <message>
        <source>the hexadecimal data ends with a comma</source>
        <translation>les données hexadécimales se terminent par une virgule</translation>
    </message>
    <message>
        <source>the file ends inside a UTF-16 character</source>
        <translation>le fichier se termine au milieu d&apos;un caractère UTF-16</translation>
    </message>
    <message>
        <source>the section line does not end with ]</source>
        <translation>la ligne de section ne se termine pas par ]</translation>
    </message>
    <message>
        <source>a line that deletes a key does not belong in a stored hive</source>
        <translation>une ligne qui supprime une clé n&apos;a pas sa place dans une ruche enregistrée</translation>
    </message>
    <message>
        <source>the section is not below %1</source>
        <translation>la section n&apos;est pas sous %1</translation>
    </message>
    <message>
        <source>the key is more than 512 levels deep</source>
        <translation>la clé a plus de 512 niveaux de profondeur</translation>
    </message>
    <message>
        <source>the key path has an empty name in it</source>
        <translation>le chemin de la clé contient un nom vide</translation>
    </message>
    <message>
        <source>the paths of the keys come to more than 256 MB</source>
        <translation>les chemins des clés dépassent 256 Mo</translation>
    </message>
    <message>
        <source>the value name: %1</source>
        <translation>le nom de la valeur&#xa0;: %1</translation>
    </message>
    <message>
        <source>the value name is not followed by =</source>
        <translation>le nom de la valeur n&apos;est pas suivi de =</translation>
    </message>
    <message>
        <source>text follows the closing quote</source>
        <translation>du texte suit le guillemet fermant</translation>
    </message>
    <message>
        <source>a dword value needs eight hexadecimal digits</source>
        <translation>une valeur dword demande huit chiffres hexadécimaux</translation>
    </message>
    <message>
        <source>the value type hex(N): is malformed</source>
        <translation>le type de valeur hex(N): est mal formé</translation>
    </message>
    <message>
        <source>the file ends where a continued value goes on</source>
        <translation>le fichier se termine là où une valeur continuée se poursuit</translation>
    </message>
    <message>
        <source>the line is longer than 1 MB</source>
        <translation>la ligne dépasse 1 Mo</translation>
    </message>
    <message>
        <source>the continuation line of a value is empty</source>
        <translation>la ligne de continuation d&apos;une valeur est vide</translation>
    </message>
    <message>
        <source>a line that deletes a value does not belong in a stored hive</source>
        <translation>une ligne qui supprime une valeur n&apos;a pas sa place dans une ruche enregistrée</translation>
    </message>
    <message>
        <source>the value data is neither a quoted text, dword: nor hex:</source>
        <translation>les données de la valeur ne sont ni un texte entre guillemets, ni dword:, ni hex:</translation>
    </message>
    <message>
        <source>the file is larger than 256 MB</source>
        <translation>le fichier dépasse 256 Mo</translation>
    </message>
    <message>
        <source>the first line is not &quot;%1&quot;</source>
        <translation>la première ligne n&apos;est pas «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>the line is neither a section, a value nor a comment</source>
        <translation>la ligne n&apos;est ni une section, ni une valeur, ni un commentaire</translation>
    </message>
    <message>
        <source>a value comes before the first section</source>
        <translation>une valeur précède la première section</translation>
    </message>
</context>
<context>
    <name>platform::Registry</name>
    <message>
        <source>The registry file &quot;%1&quot; cannot be read: %2</source>
        <translation>Le fichier de registre «&#xa0;%1&#xa0;» ne peut pas être lu&#xa0;: %2</translation>
    </message>
    <message>
        <source>The registry file &quot;%1&quot; is damaged at line %2: %3.</source>
        <translation>Le fichier de registre «&#xa0;%1&#xa0;» est endommagé à la ligne %2&#xa0;: %3.</translation>
    </message>
    <message>
        <source>The registry folder &quot;%1&quot; cannot be made: %2</source>
        <translation>Le dossier de registre «&#xa0;%1&#xa0;» ne peut pas être créé&#xa0;: %2</translation>
    </message>
    <message>
        <source>The registry lock file &quot;%1&quot; cannot be made: %2</source>
        <translation>Le fichier de verrou du registre «&#xa0;%1&#xa0;» ne peut pas être créé&#xa0;: %2</translation>
    </message>
    <message>
        <source>The registry file &quot;%1&quot; does not exist.</source>
        <translation>Le fichier de registre «&#xa0;%1&#xa0;» n&apos;existe pas.</translation>
    </message>
    <message>
        <source>The registry lock file &quot;%1&quot; cannot be opened: %2</source>
        <translation>Le fichier de verrou du registre «&#xa0;%1&#xa0;» ne peut pas être ouvert&#xa0;: %2</translation>
    </message>
    <message>
        <source>The registry lock file &quot;%1&quot; cannot be locked: %2</source>
        <translation>Le fichier de verrou du registre «&#xa0;%1&#xa0;» ne peut pas être verrouillé&#xa0;: %2</translation>
    </message>
    <message>
        <source>The registry file &quot;%1&quot; cannot be written: it would be larger than 256 MB</source>
        <translation>Le fichier de registre «&#xa0;%1&#xa0;» ne peut pas être écrit&#xa0;: il dépasserait 256 Mo</translation>
    </message>
    <message>
        <source>The registry file &quot;%1&quot; cannot be made: %2</source>
        <translation>Le fichier de registre «&#xa0;%1&#xa0;» ne peut pas être créé&#xa0;: %2</translation>
    </message>
    <message>
        <source>The registry file &quot;%1&quot; cannot be written: %2</source>
        <translation>Le fichier de registre «&#xa0;%1&#xa0;» ne peut pas être écrit&#xa0;: %2</translation>
    </message>
    <message>
        <source>The key name &quot;%1&quot; is not valid.</source>
        <translation>Le nom de clé «&#xa0;%1&#xa0;» n&apos;est pas valide.</translation>
    </message>
    <message>
        <source>A key opened for reading cannot be created.</source>
        <translation>Une clé ouverte en lecture ne peut pas être créée.</translation>
    </message>
    <message>
        <source>The key &quot;%1&quot; does not exist.</source>
        <translation>La clé «&#xa0;%1&#xa0;» n&apos;existe pas.</translation>
    </message>
    <message>
        <source>The key is not open.</source>
        <translation>La clé n&apos;est pas ouverte.</translation>
    </message>
    <message>
        <source>The key is open for reading only.</source>
        <translation>La clé est ouverte en lecture seule.</translation>
    </message>
    <message>
        <source>A value name cannot hold a line break.</source>
        <translation>Un nom de valeur ne peut pas contenir de saut de ligne.</translation>
    </message>
    <message>
        <source>A text with a line break in it must be valid UTF-8 to be stored.</source>
        <translation>Un texte contenant un saut de ligne doit être de l&apos;UTF-8 valide pour être enregistré.</translation>
    </message>
    <message>
        <source>The key &quot;%1&quot; has been deleted.</source>
        <translation>La clé «&#xa0;%1&#xa0;» a été supprimée.</translation>
    </message>
</context>
<context>
    <name>platform::ShellLink</name>
    <message>
        <source>&apos;%1&apos; is not a valid shortcut: %2</source>
        <translation>«&#xa0;%1&#xa0;» n&apos;est pas un raccourci valide&#xa0;: %2</translation>
    </message>
    <message>
        <source>the file is shorter than a shell link header</source>
        <translation>le fichier est plus court qu&apos;un en-tête de lien shell</translation>
    </message>
    <message>
        <source>the header size is not 76 bytes</source>
        <translation>la taille de l&apos;en-tête n&apos;est pas de 76 octets</translation>
    </message>
    <message>
        <source>the class identifier is not that of a shell link</source>
        <translation>l&apos;identifiant de classe n&apos;est pas celui d&apos;un lien shell</translation>
    </message>
    <message>
        <source>the file ends before the target ID list</source>
        <translation>le fichier se termine avant la liste d&apos;ID de la cible</translation>
    </message>
    <message>
        <source>the target ID list runs past the end of the file</source>
        <translation>la liste d&apos;ID de la cible dépasse la fin du fichier</translation>
    </message>
    <message>
        <source>an item of the target ID list runs past the end of the list</source>
        <translation>un élément de la liste d&apos;ID de la cible dépasse la fin de la liste</translation>
    </message>
    <message>
        <source>the file ends before the link information</source>
        <translation>le fichier se termine avant les informations du lien</translation>
    </message>
    <message>
        <source>the link information runs past the end of the file</source>
        <translation>les informations du lien dépassent la fin du fichier</translation>
    </message>
    <message>
        <source>the link information header has an impossible size</source>
        <translation>l&apos;en-tête des informations du lien a une taille impossible</translation>
    </message>
    <message>
        <source>the offset of the %1 points outside the link information</source>
        <translation>le décalage de «&#xa0;%1&#xa0;» pointe hors des informations du lien</translation>
    </message>
    <message>
        <source>the %1 runs past the end of the link information</source>
        <translation>«&#xa0;%1&#xa0;» dépasse la fin des informations du lien</translation>
    </message>
    <message>
        <source>local base path</source>
        <translation>chemin de base local</translation>
    </message>
    <message>
        <source>common path suffix</source>
        <translation>suffixe de chemin commun</translation>
    </message>
    <message>
        <source>the volume ID points outside the link information</source>
        <translation>l&apos;ID de volume pointe hors des informations du lien</translation>
    </message>
    <message>
        <source>the volume ID runs past the end of the link information</source>
        <translation>l&apos;ID de volume dépasse la fin des informations du lien</translation>
    </message>
    <message>
        <source>the volume ID is too short for its Unicode label offset</source>
        <translation>l&apos;ID de volume est trop courte pour le décalage de son nom Unicode</translation>
    </message>
    <message>
        <source>the volume label runs past the end of the volume ID</source>
        <translation>le nom de volume dépasse la fin de l&apos;ID de volume</translation>
    </message>
    <message>
        <source>the network location points outside the link information</source>
        <translation>l&apos;emplacement réseau pointe hors des informations du lien</translation>
    </message>
    <message>
        <source>the network location runs past the end of the link information</source>
        <translation>l&apos;emplacement réseau dépasse la fin des informations du lien</translation>
    </message>
    <message>
        <source>a name of the network location runs past its end</source>
        <translation>un nom de l&apos;emplacement réseau dépasse sa fin</translation>
    </message>
    <message>
        <source>the network location is too short for its Unicode offsets</source>
        <translation>l&apos;emplacement réseau est trop court pour ses décalages Unicode</translation>
    </message>
    <message>
        <source>the file ends before its string data</source>
        <translation>le fichier se termine avant ses données de chaînes</translation>
    </message>
    <message>
        <source>a string runs past the end of the file</source>
        <translation>une chaîne dépasse la fin du fichier</translation>
    </message>
    <message>
        <source>the file ends inside an extra data block</source>
        <translation>le fichier se termine au milieu d&apos;un bloc de données supplémentaires</translation>
    </message>
    <message>
        <source>an extra data block is too small for its signature</source>
        <translation>un bloc de données supplémentaires est trop petit pour sa signature</translation>
    </message>
    <message>
        <source>an extra data block runs past the end of the file</source>
        <translation>un bloc de données supplémentaires dépasse la fin du fichier</translation>
    </message>
    <message>
        <source>&apos;%1&apos; cannot be read as a shortcut: %2</source>
        <translation>«&#xa0;%1&#xa0;» ne peut pas être lu comme raccourci&#xa0;: %2</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>c&apos;est un dossier</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>ce n&apos;est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>it is far too large for a shortcut</source>
        <translation>il est bien trop grand pour un raccourci</translation>
    </message>
</context>
<context>
    <name>platform::SweepTimer</name>
    <message>
        <source>Cannot write &apos;%1&apos;: %2</source>
        <translation>Impossible d&apos;écrire «&#xa0;%1&#xa0;»&#xa0;: %2</translation>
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
    <message>
        <source>Undo Last Deletion</source>
        <translation>Annuler la dernière suppression</translation>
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
