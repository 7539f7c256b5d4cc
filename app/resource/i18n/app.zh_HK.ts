<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_HK">
<context>
    <name>AdvanceConfigCard</name>
    <message>
        <source>Advance Settings</source>
        <translation>高級設置</translation>
    </message>
    <message>
        <source>Header</source>
        <translation>請求頭</translation>
    </message>
    <message>
        <source>Set custom headers for HTTP requests</source>
        <translation>設置自定義的 Http 請求頭</translation>
    </message>
    <message>
        <source>Ad filtering</source>
        <translation>廣告過濾</translation>
    </message>
    <message>
        <source>Set URL keywords for advertising shards</source>
        <translation>設置廣告分片的 URL 關鍵字</translation>
    </message>
    <message>
        <source>Please enter a regular expression</source>
        <translation>請輸入正則表達式</translation>
    </message>
    <message>
        <source>Max Speed</source>
        <translation>下載速度</translation>
    </message>
    <message>
        <source>Set maximum download speed, -1 indicates no speed limit</source>
        <translation>設置最大下載速度，-1 表示不限速</translation>
    </message>
    <message>
        <source>Request Timeout</source>
        <translation>超時時間</translation>
    </message>
    <message>
        <source>Set timeout for HTTP requests (in seconds)</source>
        <translation>設置 Http 請求的超時時間（秒）</translation>
    </message>
    <message>
        <source>Retry Count</source>
        <translation>重試次數</translation>
    </message>
    <message>
        <source>Set the retry count for each shard download exception</source>
        <translation>每個分片下載異常時的重試次數</translation>
    </message>
    <message>
        <source>Subtitle Format</source>
        <translation>字幕格式</translation>
    </message>
    <message>
        <source>Set the output type of subtitle</source>
        <translation>選擇輸出字幕的格式</translation>
    </message>
    <message>
        <source>Image Segments</source>
        <translation>字幕分塊</translation>
    </message>
    <message>
        <source>Preserve the original files after converting subtitles to images</source>
        <translation>字幕轉換爲圖片後保留原始文件</translation>
    </message>
    <message>
        <source>Auto Select</source>
        <translation>自動選擇</translation>
    </message>
    <message>
        <source>Automatically select the best track of all types</source>
        <translation>自動選擇所有類型的最佳軌道</translation>
    </message>
    <message>
        <source>Binary Merge</source>
        <translation>二進製合並</translation>
    </message>
    <message>
        <source>Merge ts files directly through binary copy connections</source>
        <translation>通過拷貝連接的方式合並 ts 文件</translation>
    </message>
    <message>
        <source>Delete After Done</source>
        <translation>自動清理</translation>
    </message>
    <message>
        <source>Delete temporary files after downloading is complete</source>
        <translation>下載完成後自動刪除臨時文件</translation>
    </message>
    <message>
        <source>Check Segments Count</source>
        <translation>完整性校驗</translation>
    </message>
    <message>
        <source>Check if downloaded shards matches the expected number</source>
        <translation>檢測實際下載的分片數量和預期數量是否匹配</translation>
    </message>
    <message>
        <source>Append URL Params</source>
        <translation>URL 參數</translation>
    </message>
    <message>
        <source>Adding the Params of the input URL to the shard</source>
        <translation>將輸入 URL 的 Params 添加至分片</translation>
    </message>
    <message>
        <source>Date Info</source>
        <translation>日期信息</translation>
    </message>
    <message>
        <source>Do not write date information when mixing</source>
        <translation>混流時不冩入日期信息</translation>
    </message>
    <message>
        <source>Concurrent</source>
        <translation>並發下載</translation>
    </message>
    <message>
        <source>Concurrent download of selected audio, video, and subtitles</source>
        <translation>並發下載已選擇的音頻、視頻和字幕</translation>
    </message>
</context>
<context>
    <name>BasicConfigCard</name>
    <message>
        <source>Basic Settings</source>
        <translation>基本設置</translation>
    </message>
    <message>
        <source>Download URL</source>
        <translation>下載地址</translation>
    </message>
    <message>
        <source>The path of m3u8, mpd or txt file, support drag and drop txt file</source>
        <translation>設置 m3u8、mpd 或 txt 文件路徑，支持拖拽 txt 文件</translation>
    </message>
    <message>
        <source>File Name</source>
        <translation>文件名</translation>
    </message>
    <message>
        <source>The name of downloaded file</source>
        <translation>設置保存的視頻文件名</translation>
    </message>
    <message>
        <source>Stream Info</source>
        <translation>流媒體信息</translation>
    </message>
    <message>
        <source>Select the stream to be downloaded</source>
        <translation>選擇要下載的流媒體</translation>
    </message>
    <message>
        <source>Save Folder</source>
        <translation>保存目錄</translation>
    </message>
    <message>
        <source>Download Threads</source>
        <translation>下載線程</translation>
    </message>
    <message>
        <source>Set the number of concurrent download threads</source>
        <translation>並發下載的線程數量，默認爲 CPU 數量</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>選擇</translation>
    </message>
    <message>
        <source>Choose folder</source>
        <translation>選擇文件夾</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>默認媒體</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下載</translation>
    </message>
    <message>
        <source>Click the download button to start downloading</source>
        <translation>點擊下載按鈕以啟動下載任務</translation>
    </message>
    <message>
        <source>Please enter the path of m3u8, mpd or txt</source>
        <translation>請輸入 m3u8、mpd 或 txt 文件路徑</translation>
    </message>
    <message>
        <source>Please enter the name of downloaded file</source>
        <translation>請輸入下載的文件名，不包含後綴</translation>
    </message>
    <message>
        <source>The format of each line in the txt file is FileName,URL</source>
        <translation>txt 文件中每一行的格式爲：文件名,URL（分隔符爲英文逗號）</translation>
    </message>
    <message>
        <source>Resolution: </source>
        <translation>分辨率：</translation>
    </message>
    <message>
        <source>Codecs: </source>
        <translation>編碼格式：</translation>
    </message>
    <message>
        <source>Fps: </source>
        <translation>幀率：</translation>
    </message>
    <message>
        <source>Enter an address ending in %1, or the path of a .txt file</source>
        <translation>請輸入以 %1 結尾的地址，或 .txt 文件的路徑</translation>
    </message>
    <message>
        <source>Only addresses ending in %1, and .txt files, can be downloaded</source>
        <translation>只能下載以 %1 結尾的地址和 .txt 文件</translation>
    </message>
    <message>
        <source>Enter a file name to start the download</source>
        <translation>請輸入文件名以開始下載</translation>
    </message>
    <message>
        <source>This file name cannot be used: enter one that is not only dots</source>
        <translation>此文件名無法使用：請輸入不只由點組成的文件名</translation>
    </message>
</context>
<context>
    <name>BatchFile</name>
    <message>
        <source>The batch file cannot be read: %1</source>
        <translation>無法讀取批次檔案：%1</translation>
    </message>
    <message>
        <source>The file is larger than a batch file can be (%1 MiB)</source>
        <translation>該檔案超出批次檔案的大小上限（%1 MiB）</translation>
    </message>
    <message>
        <source>Line %1 is not UTF-8 text: save the file as UTF-8</source>
        <translation>第 %1 行不是 UTF-8 文字：請將檔案儲存為 UTF-8</translation>
    </message>
    <message>
        <source>Line %1 is empty: each line must be &quot;file name,address&quot;</source>
        <translation>第 %1 行是空的：每行須為&quot;文件名,地址&quot;</translation>
    </message>
    <message>
        <source>Line %1 has no comma between the file name and the address</source>
        <translation>第 %1 行的文件名與地址之間沒有逗號</translation>
    </message>
    <message>
        <source>Line %1 has %2 commas: it may have only the one between the file name and the address</source>
        <translation>第 %1 行有 %2 個逗號：只能有文件名與地址之間的那一個</translation>
    </message>
</context>
<context>
    <name>CutRecordingsBar</name>
    <message>
        <source>Recording cut short</source>
        <translation>錄製被中斷</translation>
    </message>
    <message>
        <source>Recordings cut short</source>
        <translation>錄製被中斷</translation>
    </message>
    <message>
        <source>The recording &quot;%1&quot; was cut short when the program last ended: what it recorded that is not in a video stays in its folder %2, with its task.</source>
        <translation>錄製「%1」在程式上次結束時被中斷：尚未寫入影片的錄製內容保留在其資料夾 %2 中，與其任務一起。</translation>
    </message>
    <message numerus="yes">
        <source>%n recordings were cut short when the program last ended: what they recorded that is not in a video stays in their folders in the save folder, with their tasks.</source>
        <translation>
            <numerusform>%n 個錄製在程式上次結束時被中斷：尚未寫入影片的錄製內容保留在儲存資料夾中各自的資料夾裡，與其任務一起。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>DBInitializer</name>
    <message>
        <source>it is not a valid database file</source>
        <translation>它不是有效的資料庫檔案</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>它是一個資料夾</translation>
    </message>
    <message>
        <source>it cannot be created (%1)</source>
        <translation>無法建立該檔案（%1）</translation>
    </message>
    <message>
        <source>its task table cannot be created</source>
        <translation>無法在其中建立任務表</translation>
    </message>
    <message>
        <source>it cannot be written (%1)</source>
        <translation>無法寫入該檔案（%1）</translation>
    </message>
</context>
<context>
    <name>DecryptionConfigCard</name>
    <message>
        <source>Decryption Settings</source>
        <translation>解密設置</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>選擇</translation>
    </message>
    <message>
        <source>Real-time Decryption</source>
        <translation>實時解密</translation>
    </message>
    <message>
        <source>Real time decryption of MP4 shards</source>
        <translation>實時解密 MP4 分片</translation>
    </message>
    <message>
        <source>Decryption Engine</source>
        <translation>解密引擎</translation>
    </message>
    <message>
        <source>Third party program used for decryption</source>
        <translation>解密時使用的第三方程序</translation>
    </message>
    <message>
        <source>Engine Binary Path</source>
        <translation>引擎路徑</translation>
    </message>
    <message>
        <source>Key Text File</source>
        <translation>密鑰文件</translation>
    </message>
    <message>
        <source>Search for KEY from text file by KID to decrypt</source>
        <translation>在文件中按 KID 蒐尋 KEY 以解密</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>密鑰</translation>
    </message>
    <message>
        <source>Use the key to call engine for decryption</source>
        <translation>設置解密密鑰並調用引擎進行解密</translation>
    </message>
</context>
<context>
    <name>DeleteTaskDialog</name>
    <message>
        <source>Delete task</source>
        <translation>刪除任務</translation>
    </message>
    <message>
        <source>Are you sure to delete this task?</source>
        <translation>確定要刪除此任務嗎？</translation>
    </message>
    <message>
        <source>Remove file</source>
        <translation>同時刪除檔案</translation>
    </message>
</context>
<context>
    <name>DesktopLauncher</name>
    <message>
        <source>no program is set for it</source>
        <translation>沒有為它設定開啟程式</translation>
    </message>
    <message>
        <source>its opener ended with status %1</source>
        <translation>開啟程式以狀態 %1 結束</translation>
    </message>
</context>
<context>
    <name>DownloadNamePlanner</name>
    <message>
        <source>The folder of its earlier run is still in the save folder: the video is saved as &quot;%1&quot;</source>
        <translation>保存目錄中仍留有其上次執行的資料夾：影片儲存為&quot;%1&quot;</translation>
    </message>
    <message>
        <source>A folder of this name is already in the save folder: the video is saved as &quot;%1&quot;</source>
        <translation>保存目錄中已有同名資料夾：影片儲存為&quot;%1&quot;</translation>
    </message>
    <message>
        <source>Another download uses this name: the video is saved as &quot;%1&quot;</source>
        <translation>另一個下載正在使用此名稱：影片儲存為&quot;%1&quot;</translation>
    </message>
    <message>
        <source>A file of this name is already in the save folder: the video is saved as &quot;%1&quot;</source>
        <translation>保存目錄中已有同名檔案：影片儲存為&quot;%1&quot;</translation>
    </message>
    <message numerus="yes">
        <source>The folders of their earlier runs are still in the save folder: %n of the videos are saved as %1</source>
        <translation>
            <numerusform>保存目錄中仍留有它們上次執行的資料夾：其中 %n 個影片儲存為 %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Folders of these names are already in the save folder: %n of the videos are saved as %1</source>
        <translation>
            <numerusform>保存目錄中已有同名資料夾：其中 %n 個影片儲存為 %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Other downloads use these names: %n of the videos are saved as %1</source>
        <translation>
            <numerusform>其他下載正在使用這些名稱：其中 %n 個影片儲存為 %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Files of these names are already in the save folder: %n of the videos are saved as %1</source>
        <translation>
            <numerusform>保存目錄中已有同名檔案：其中 %n 個影片儲存為 %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>DownloaderMissing</name>
    <message>
        <source>Task failed</source>
        <translation>任務失敗</translation>
    </message>
    <message>
        <source>Open settings</source>
        <translation>開啟設定</translation>
    </message>
    <message>
        <source>Allow it to run as a program in its file properties, or choose another file</source>
        <translation>請在其檔案內容中允許它作為程式執行，或選擇其他檔案</translation>
    </message>
    <message>
        <source>Allow it to run as a program, or choose another file in the settings</source>
        <translation>請允許它作為程式執行，或在設定中選擇其他檔案</translation>
    </message>
    <message>
        <source>Choose the program file</source>
        <translation>請選擇程式檔案</translation>
    </message>
    <message>
        <source>Choose the program file in the settings</source>
        <translation>請在設定中選擇程式檔案</translation>
    </message>
    <message>
        <source>No N_z3i8ZE-RE program is chosen</source>
        <translation>尚未選擇 N_z3i8ZE-RE 程式</translation>
    </message>
    <message>
        <source>N_z3i8ZE-RE is not found at %1</source>
        <translation>在 %1 找不到 N_z3i8ZE-RE</translation>
    </message>
    <message>
        <source>%1 is a folder, not the N_z3i8ZE-RE program</source>
        <translation>%1 是資料夾，不是 N_z3i8ZE-RE 程式</translation>
    </message>
    <message>
        <source>N_z3i8ZE-RE at %1 is not allowed to run</source>
        <translation>%1 的 N_z3i8ZE-RE 不允許執行</translation>
    </message>
    <message>
        <source>%1 is not found</source>
        <translation>找不到 %1</translation>
    </message>
    <message>
        <source>%1 is a folder, not the program</source>
        <translation>%1 是資料夾，不是程式</translation>
    </message>
    <message>
        <source>%1 is not allowed to run</source>
        <translation>%1 不允許執行</translation>
    </message>
    <message>
        <source>N_z3i8ZE-RE cannot be run</source>
        <translation>無法執行 N_z3i8ZE-RE</translation>
    </message>
</context>
<context>
    <name>DownloadingTaskCard</name>
    <message>
        <source>Open failed</source>
        <translation>開啟失敗</translation>
    </message>
    <message>
        <source>The folder does not exist: %1</source>
        <translation>資料夾不存在：%1</translation>
    </message>
</context>
<context>
    <name>DurableFile</name>
    <message>
        <source>every name beside it is taken</source>
        <translation>它旁邊的所有備用名稱都已被佔用</translation>
    </message>
</context>
<context>
    <name>FailedTaskCard</name>
    <message>
        <source>Restart</source>
        <translation>重新下載</translation>
    </message>
    <message>
        <source>View log</source>
        <translation>查看日誌</translation>
    </message>
    <message>
        <source>Remove task</source>
        <translation>刪除任務</translation>
    </message>
</context>
<context>
    <name>HomeInterface</name>
    <message>
        <source>Task failed</source>
        <translation>任務失敗</translation>
    </message>
    <message>
        <source>No line of the file could be used: &quot;%1&quot; says why</source>
        <translation>文件中沒有可以使用的行：原因見「%1」</translation>
    </message>
    <message>
        <source>No available tasks found, please check the format of txt</source>
        <translation>未找到可用的任務，請檢查 txt 文件的格式</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>查看</translation>
    </message>
    <message>
        <source>Task created</source>
        <translation>任務已建立</translation>
    </message>
    <message>
        <source>Please check the download task</source>
        <translation>請查看下載任務</translation>
    </message>
    <message>
        <source>Please check the error log</source>
        <translation>請查看錯誤日誌</translation>
    </message>
    <message>
        <source>The file name was changed for saving to &quot;%1&quot;</source>
        <translation>儲存時文件名已改為&quot;%1&quot;</translation>
    </message>
    <message>
        <source>Starting the download</source>
        <translation>正在開始下載</translation>
    </message>
    <message>
        <source>The task is shown once it has started</source>
        <translation>任務開始後即會顯示</translation>
    </message>
</context>
<context>
    <name>SparedVideosBar</name>
    <message>
        <source>Video kept</source>
        <translation>影片已保留</translation>
    </message>
    <message>
        <source>File kept</source>
        <translation>檔案已保留</translation>
    </message>
    <message>
        <source>Files kept</source>
        <translation>檔案已保留</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was kept: it is not known to have been written by its download.</source>
        <translation>&quot;%1&quot;已保留：無法確認它是由其下載寫入的。</translation>
    </message>
    <message numerus="yes">
        <source>%n files named like their downloads were kept: they are not known to have been written by them.</source>
        <translation>
            <numerusform>已保留 %n 個與其下載同名的檔案：無法確認它們是由這些下載寫入的。</numerusform>
        </translation>
    </message>
    <message>
        <source>Videos kept</source>
        <translation>影片已保留</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was kept: it could not be removed (%2).</source>
        <translation>&quot;%1&quot;已保留：無法刪除它（%2）。</translation>
    </message>
    <message numerus="yes">
        <source>%n videos were kept: they could not be removed (%1).</source>
        <translation>
            <numerusform>已保留 %n 個影片：無法刪除它們（%1）。</numerusform>
        </translation>
    </message>
    <message>
        <source>&quot;%1&quot; was kept: the file with that name is no longer the video its download saved.</source>
        <translation>&quot;%1&quot;已保留：現在同名的檔案並非其下載所儲存的影片。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was kept: it has changed since its download saved it.</source>
        <translation>&quot;%1&quot;已保留：它在其下載儲存後已被更改。</translation>
    </message>
    <message numerus="yes">
        <source>%n videos were kept: they have changed since their downloads saved them.</source>
        <translation>
            <numerusform>已保留 %n 個影片：它們在其下載儲存後已被更改。</numerusform>
        </translation>
    </message>
    <message>
        <source>&quot;%1&quot; was kept: it could not be checked whether it is the video its download saved.</source>
        <translation>&quot;%1&quot;已保留：無法確定它是否為其下載所儲存的影片。</translation>
    </message>
    <message numerus="yes">
        <source>%n videos were kept: the files with their names are no longer the videos their downloads saved.</source>
        <translation>
            <numerusform>已保留 %n 個影片：現在同名的檔案並非其下載所儲存的影片。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n videos were kept: it could not be checked whether they are the videos their downloads saved.</source>
        <translation>
            <numerusform>已保留 %n 個影片：無法確定它們是否為其下載所儲存的影片。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n videos were kept: some files with their names are no longer the videos their downloads saved, and the others could not be checked.</source>
        <translation>
            <numerusform>已保留 %n 個影片：其中部分同名檔案現在並非其下載所儲存的影片，其餘的無法確定。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>LiveConfigCard</name>
    <message>
        <source>Live Settings</source>
        <translation>直播設置</translation>
    </message>
    <message>
        <source>Real-time Merge</source>
        <translation>實時合並</translation>
    </message>
    <message>
        <source>Real-time merging during live streaming recording</source>
        <translation>錄製直播時實時合並</translation>
    </message>
    <message>
        <source>Keep Segments</source>
        <translation>保留分片</translation>
    </message>
    <message>
        <source>Keep shards when enabling real-time merge</source>
        <translation>開啟實時合並時依然保留分片</translation>
    </message>
    <message>
        <source>Pipe Mux</source>
        <translation>管道混流</translation>
    </message>
    <message>
        <source>Real-time mixing through pipes and ffmpeg to TS files</source>
        <translation>通過管道和 FFmpeg 實時混流到 TS 文件</translation>
    </message>
    <message>
        <source>Fix VTT</source>
        <translation>字幕修複</translation>
    </message>
    <message>
        <source>Correction of VTT subtitles based on the start time of audio file</source>
        <translation>通過讀取音頻文件的起始時間修正 VTT 字幕</translation>
    </message>
    <message>
        <source>Record Limit</source>
        <translation>錄製限時</translation>
    </message>
    <message>
        <source>Recording time limit in HH:mm:ss format</source>
        <translation>錄製時長限製，格式爲 時:分:秒</translation>
    </message>
</context>
<context>
    <name>LiveDownloadingTaskCard</name>
    <message>
        <source>Recording</source>
        <translation>錄製中</translation>
    </message>
    <message>
        <source>Show in folder</source>
        <translation>在資料夾中顯示</translation>
    </message>
    <message>
        <source>Remove task</source>
        <translation>刪除任務</translation>
    </message>
    <message>
        <source>Stop recording</source>
        <translation>停止錄製</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>等待中</translation>
    </message>
    <message>
        <source>Stopping</source>
        <translation>正在停止</translation>
    </message>
    <message>
        <source>Saving</source>
        <translation>正在儲存</translation>
    </message>
    <message>
        <source>Are you sure to stop recording the live stream?</source>
        <translation>確定要停止錄製直播嗎？</translation>
    </message>
</context>
<context>
    <name>LoadFailure</name>
    <message>
        <source>No answer from the server</source>
        <translation>伺服器沒有回應</translation>
    </message>
    <message>
        <source>The address answered %1</source>
        <translation>該地址回應了 %1</translation>
    </message>
    <message>
        <source>The connection to the server failed</source>
        <translation>與伺服器的連線失敗</translation>
    </message>
    <message>
        <source>The proxy address cannot be used</source>
        <translation>無法使用該代理地址</translation>
    </message>
    <message>
        <source>The answer is too large to be read</source>
        <translation>回應的內容過大，無法讀取</translation>
    </message>
    <message>
        <source>The file does not exist</source>
        <translation>檔案不存在</translation>
    </message>
    <message>
        <source>The file cannot be read</source>
        <translation>無法讀取該檔案</translation>
    </message>
    <message>
        <source>The playlist is not UTF-8 text</source>
        <translation>播放清單不是 UTF-8 文字</translation>
    </message>
    <message>
        <source>This is not a playlist</source>
        <translation>這不是播放清單</translation>
    </message>
    <message>
        <source>The playlist has errors</source>
        <translation>播放清單有錯誤</translation>
    </message>
    <message>
        <source>This is not a DASH manifest</source>
        <translation>這不是 DASH 清單</translation>
    </message>
    <message>
        <source>The manifest has errors</source>
        <translation>清單有錯誤</translation>
    </message>
    <message>
        <source>No streams found</source>
        <translation>找不到流媒體</translation>
    </message>
    <message>
        <source>The answer is not release information</source>
        <translation>回應的內容不是版本發佈資訊</translation>
    </message>
    <message>
        <source>An unexpected error occurred</source>
        <translation>發生了意外錯誤</translation>
    </message>
    <message>
        <source>The server refused the connection</source>
        <translation>伺服器拒絕了連線</translation>
    </message>
</context>
<context>
    <name>M3U8GroupHeaderCardWidget</name>
    <message>
        <source>On</source>
        <translation>啟用</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>關閉</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Task not deleted</source>
        <translation>任務未刪除</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be deleted from the task database: %2. It stays in its list, and none of its files was removed.</source>
        <translation>&quot;%1&quot;無法從任務資料庫中刪除：%2。它仍保留在清單中，其檔案均未刪除。</translation>
    </message>
    <message numerus="yes">
        <source>%n tasks could not be deleted from the task database: %1. They stay in their lists, and none of their files was removed.</source>
        <translation>
            <numerusform>%n 個任務無法從任務資料庫中刪除：%1。它們仍保留在各自的清單中，其檔案均未刪除。</numerusform>
        </translation>
    </message>
    <message>
        <source>Task not saved</source>
        <translation>任務未儲存</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be written to the task database and will be missing after a restart: %2.</source>
        <translation>&quot;%1&quot;無法寫入任務資料庫，重新啟動後將不再顯示：%2。</translation>
    </message>
    <message numerus="yes">
        <source>%n tasks could not be written to the task database and will be missing after a restart: %1.</source>
        <translation>
            <numerusform>%n 個任務無法寫入任務資料庫，重新啟動後將不再顯示：%1。</numerusform>
        </translation>
    </message>
    <message>
        <source>the database gave no reason</source>
        <translation>資料庫未說明原因</translation>
    </message>
    <message>
        <source>Task finished</source>
        <translation>任務完成</translation>
    </message>
    <message>
        <source>Task failed</source>
        <translation>任務失敗</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>主頁</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>任務</translation>
    </message>
    <message>
        <source>Sponsor</source>
        <translation>贊助</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Unhandled exception occurred</source>
        <translation>發生未處理的異常</translation>
    </message>
    <message>
        <source>The error message has been written to the paste board and log. Do you want to report?</source>
        <translation>錯誤訊息已寫入剪貼簿和日誌，是否回報？</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>Updates available</source>
        <translation>有可用更新</translation>
    </message>
    <message>
        <source>A new version</source>
        <translation>新版本</translation>
    </message>
    <message>
        <source>is available. Do you want to download this version?</source>
        <translation>已發布，是否下載此版本？</translation>
    </message>
    <message>
        <source>No updates available</source>
        <translation>沒有可用更新</translation>
    </message>
    <message>
        <source>Cadmora has been updated to the latest version, feel free to use it.</source>
        <translation>Cadmora 已更新至最新版本，請放心使用。</translation>
    </message>
    <message>
        <source>download successfully</source>
        <translation>下載成功</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>開啟檔案</translation>
    </message>
    <message>
        <source>Task database locked</source>
        <translation>任務資料庫被鎖定</translation>
    </message>
    <message>
        <source>Another program is holding the task database. Removals wait until it lets go.</source>
        <translation>另一個程式正在佔用任務資料庫。刪除將等到它釋放後進行。</translation>
    </message>
    <message>
        <source>What waits could not be saved to %1 (%2): it is lost if the program ends before the database lets go.</source>
        <translation>等待中的內容無法儲存到 %1（%2）：如果程式在資料庫被釋放前結束，這些內容將會遺失。</translation>
    </message>
    <message>
        <source>Another program is holding the task database. One finished task waits to be stored; removals wait with it.</source>
        <translation>另一個程式正在佔用任務資料庫。1 個已完成的任務正在等待儲存；刪除亦隨之等待。</translation>
    </message>
    <message numerus="yes">
        <source>Another program is holding the task database. %n finished tasks wait to be stored; removals wait with them.</source>
        <translation>
            <numerusform>另一個程式正在佔用任務資料庫。%n 個已完成的任務正在等待儲存；刪除亦隨之等待。</numerusform>
        </translation>
    </message>
    <message>
        <source>Cannot check for updates</source>
        <translation>無法檢查更新</translation>
    </message>
    <message>
        <source>The check for a newer version could not be made. %1.</source>
        <translation>無法檢查是否有新版本。%1。</translation>
    </message>
    <message>
        <source>&quot;%1&quot;, kept from the last session, could not be written to the task database: %2. It stays kept and is tried again at the next start.</source>
        <translation>&quot;%1&quot;（上次保留的任務）無法寫入任務資料庫：%2。它將繼續保留，並在下次啟動時重試。</translation>
    </message>
    <message numerus="yes">
        <source>%n tasks kept from the last session could not be written to the task database: %1. They stay kept and are tried again at the next start.</source>
        <translation>
            <numerusform>%n 個上次保留的任務無法寫入任務資料庫：%1。它們將繼續保留，並在下次啟動時重試。</numerusform>
        </translation>
    </message>
    <message>
        <source>Kept tasks unreadable</source>
        <translation>保留的任務無法讀取</translation>
    </message>
    <message>
        <source>The tasks kept from the last session in %1 could not be read (%2). The file was moved to %3, and none of them was stored.</source>
        <translation>上次保留在 %1 中的任務無法讀取（%2）。該檔案已移至 %3，其中的任務均未儲存。</translation>
    </message>
    <message>
        <source>The tasks kept from the last session in %1 could not be read (%2), nor moved aside. The file stays as it is; tasks that wait for the database in this session are lost if the program ends before they are stored.</source>
        <translation>上次保留在 %1 中的任務無法讀取（%2），也無法移到一旁。該檔案保持原樣；本次執行中等待資料庫的任務若在儲存前程式結束，將會遺失。</translation>
    </message>
</context>
<context>
    <name>MenuBar</name>
    <message>
        <source>&amp;File</source>
        <translation>檔案(&amp;F)</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>開啟檔案</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>偏好設定</translation>
    </message>
    <message>
        <source>Close Window</source>
        <translation>關閉視窗</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>說明(&amp;H)</translation>
    </message>
    <message>
        <source>Documention</source>
        <translation>使用文件</translation>
    </message>
    <message>
        <source>Video Tutorials</source>
        <translation>影片教學</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>意見回饋</translation>
    </message>
    <message>
        <source>Support Us</source>
        <translation>支持我們</translation>
    </message>
</context>
<context>
    <name>MuxConfigCard</name>
    <message>
        <source>Mux Settings</source>
        <translation>混流設置</translation>
    </message>
    <message>
        <source>Mux After Done</source>
        <translation>自動混流</translation>
    </message>
    <message>
        <source>Attempt to mux audio and video when downloads are completed</source>
        <translation>所有工作完成時嚐試混流分離的音視頻</translation>
    </message>
    <message>
        <source>Mux Import</source>
        <translation>外部文件</translation>
    </message>
    <message>
        <source>Introducing external media files during muxing</source>
        <translation>混流時引入外部媒體文件</translation>
    </message>
</context>
<context>
    <name>OpenFailure</name>
    <message>
        <source>Cannot open the log</source>
        <translation>無法開啟日誌</translation>
    </message>
    <message>
        <source>The file no longer exists: %1</source>
        <translation>檔案已不存在：%1</translation>
    </message>
    <message>
        <source>No program to open it was found: %1</source>
        <translation>找不到可以開啟它的程式：%1</translation>
    </message>
    <message>
        <source>Copy path</source>
        <translation>複製路徑</translation>
    </message>
    <message>
        <source>Path copied</source>
        <translation>路徑已複製</translation>
    </message>
    <message>
        <source>Cannot open the web page</source>
        <translation>無法開啟網頁</translation>
    </message>
    <message>
        <source>No web browser could be started. Copy the address and open it in a browser: %1</source>
        <translation>無法啟動網頁瀏覽器。請複製網址，在瀏覽器中開啟：%1</translation>
    </message>
    <message>
        <source>Copy address</source>
        <translation>複製網址</translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>網址已複製</translation>
    </message>
    <message>
        <source>The desktop could not open it (%1): %2</source>
        <translation>桌面無法開啟它（%1）：%2</translation>
    </message>
    <message>
        <source>The desktop could not open the address (%1). Copy the address and open it in a browser: %2</source>
        <translation>桌面無法開啟該網址（%1）。請複製網址，在瀏覽器中開啟：%2</translation>
    </message>
</context>
<context>
    <name>KeptWritesFile</name>
    <message>
        <source>another copy of the program holds its lock</source>
        <translation>另一個正在執行的本程式持有其檔案鎖</translation>
    </message>
    <message>
        <source>its lock could not be taken (%1)</source>
        <translation>無法取得其檔案鎖（%1）</translation>
    </message>
    <message>
        <source>it cannot be read (%1), nor moved aside (%2)</source>
        <translation>無法讀取（%1），也無法移到一旁（%2）</translation>
    </message>
    <message>
        <source>it is a link, not a file</source>
        <translation>它是一個連結，而不是檔案</translation>
    </message>
    <message>
        <source>it is not a file</source>
        <translation>它不是檔案</translation>
    </message>
    <message>
        <source>it is not a file of kept writes</source>
        <translation>它不是保留寫入記錄的檔案</translation>
    </message>
    <message>
        <source>write %1 of it cannot be read</source>
        <translation>其中第 %1 條寫入無法讀取</translation>
    </message>
</context>
<context>
    <name>ProxyConfigCard</name>
    <message>
        <source>Proxy Settings</source>
        <translation>代理設置</translation>
    </message>
    <message>
        <source>System Proxy</source>
        <translation>繫統代理</translation>
    </message>
    <message>
        <source>Use system default proxy</source>
        <translation>使用繫統默認代理</translation>
    </message>
    <message>
        <source>Custom Proxy</source>
        <translation>自定義代理</translation>
    </message>
    <message>
        <source>Set the http request proxy to be used</source>
        <translation>設置自定義的代理地址</translation>
    </message>
</context>
<context>
    <name>QuitSavingNotice</name>
    <message>
        <source>Saving recordings</source>
        <translation>正在儲存錄製</translation>
    </message>
    <message>
        <source>Still being saved: %1. Cadmora closes once they are.</source>
        <translation>仍在儲存：%1。儲存完成後 Cadmora 將關閉。</translation>
    </message>
</context>
<context>
    <name>RunJournal</name>
    <message numerus="yes">
        <source>%n of its lines cannot be read</source>
        <translation>
            <numerusform>其中 %n 行無法讀取</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n of its records could be read only in part</source>
        <translation>
            <numerusform>其中 %n 條記錄只能讀取一部分</numerusform>
        </translation>
    </message>
    <message>
        <source>%1; it could not be set aside: %2</source>
        <translation>%1；也無法將它移到一旁：%2</translation>
    </message>
</context>
<context>
    <name>SaveNameLimit</name>
    <message>
        <source>This file name is too long for the save folder: it takes %1 bytes, at most %2 can be used</source>
        <translation>此文件名對保存目錄來說太長：它佔 %1 位元組，最多只能使用 %2 位元組</translation>
    </message>
    <message>
        <source>This file name is too long for the save folder: it has %1 characters, at most %2 can be used</source>
        <translation>此文件名對保存目錄來說太長：它有 %1 個字元，最多只能使用 %2 個</translation>
    </message>
</context>
<context>
    <name>SettingInterface</name>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Personalization</source>
        <translation>個人化</translation>
    </message>
    <message>
        <source>Application theme</source>
        <translation>應用程式主題</translation>
    </message>
    <message>
        <source>Change the appearance of your application</source>
        <translation>調整應用程式的外觀</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>淺色</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>深色</translation>
    </message>
    <message>
        <source>Use system setting</source>
        <translation>跟隨系統設定</translation>
    </message>
    <message>
        <source>Accent color</source>
        <translation>主題色</translation>
    </message>
    <message>
        <source>Change the accent color of your application</source>
        <translation>調整應用程式的主題色</translation>
    </message>
    <message>
        <source>Sea foam green</source>
        <translation>海沫綠</translation>
    </message>
    <message>
        <source>Interface zoom</source>
        <translation>介面縮放</translation>
    </message>
    <message>
        <source>Change the size of widgets and fonts</source>
        <translation>調整元件和字型的大小</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>語言</translation>
    </message>
    <message>
        <source>Set your preferred language for UI</source>
        <translation>設定介面的偏好語言</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下載</translation>
    </message>
    <message>
        <source>Auto reset link</source>
        <translation>自動重設連結</translation>
    </message>
    <message>
        <source>The url and name of line edit will be cleared after download</source>
        <translation>開始下載後將清除輸入框中的連結和檔案名稱</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>選擇</translation>
    </message>
    <message>
        <source>Software update</source>
        <translation>軟件更新</translation>
    </message>
    <message>
        <source>Check for updates when the application starts</source>
        <translation>在應用程式啟動時檢查更新</translation>
    </message>
    <message>
        <source>The new version will be more stable and have more features</source>
        <translation>新版本將更加穩定並擁有更多功能</translation>
    </message>
    <message>
        <source>About</source>
        <translation>關於</translation>
    </message>
    <message>
        <source>Open help page</source>
        <translation>開啟說明頁面</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>說明</translation>
    </message>
    <message>
        <source>Discover new features and learn useful tips about Cadmora</source>
        <translation>發掘新功能並了解 Cadmora 的實用技巧</translation>
    </message>
    <message>
        <source>Provide feedback</source>
        <translation>提供意見</translation>
    </message>
    <message>
        <source>Help us improve Cadmora by providing feedback</source>
        <translation>提供意見，協助我們改進 Cadmora</translation>
    </message>
    <message>
        <source>Check update</source>
        <translation>檢查更新</translation>
    </message>
    <message>
        <source>Copyright</source>
        <translation>版權所有</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>目前版本</translation>
    </message>
    <message>
        <source>Updated successfully</source>
        <translation>更新成功</translation>
    </message>
    <message>
        <source>Configuration takes effect after restart</source>
        <translation>設定將於重新啟動後生效</translation>
    </message>
    <message>
        <source>Choose N_z3i8ZE-RE</source>
        <translation>選擇 N_z3i8ZE-RE</translation>
    </message>
    <message>
        <source>Choose ffmpeg</source>
        <translation>選擇 ffmpeg</translation>
    </message>
</context>
<context>
    <name>SkippedLinesBar</name>
    <message>
        <source>Line skipped in %1</source>
        <translation>已跳過 %1 中的一行</translation>
    </message>
    <message>
        <source>Lines skipped in %1</source>
        <translation>已跳過 %1 中的多行</translation>
    </message>
    <message>
        <source>Line %1</source>
        <translation>第 %1 行</translation>
    </message>
    <message>
        <source>Lines %1</source>
        <translation>第 %1 行</translation>
    </message>
    <message>
        <source>%1: no usable file name or address</source>
        <translation>%1：沒有可用的文件名或地址</translation>
    </message>
    <message>
        <source>%1: a file name too long for the save folder (at most %2 bytes)</source>
        <translation>%1：文件名超出保存目錄的長度上限（最多 %2 位元組）</translation>
    </message>
    <message>
        <source>%1: a file name too long for the save folder (at most %2 characters)</source>
        <translation>%1：文件名超出保存目錄的長度上限（最多 %2 個字元）</translation>
    </message>
</context>
<context>
    <name>StartUpErrorDialog</name>
    <message>
        <source>Cadmora cannot start</source>
        <translation>Cadmora 無法啟動</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>The task database %1 cannot be opened: %2.</source>
        <translation>無法開啟任務資料庫 %1：%2。</translation>
    </message>
    <message>
        <source>The data folder %1 cannot be created: %2.</source>
        <translation>無法建立數據資料夾 %1：%2。</translation>
    </message>
    <message>
        <source>The data folder %1 cannot be written: %2.</source>
        <translation>無法寫入數據資料夾 %1：%2。</translation>
    </message>
    <message>
        <source>Cadmora cannot tell whether another copy of it is running: %1 cannot be made: %2.</source>
        <translation>Cadmora 無法判斷是否已有另一個副本在執行：無法建立 %1：%2。</translation>
    </message>
    <message>
        <source>nothing listens there</source>
        <translation>該處沒有程式在監聽</translation>
    </message>
    <message>
        <source>the connection was refused</source>
        <translation>連線被拒絕</translation>
    </message>
    <message>
        <source>it took no message within a second</source>
        <translation>它在一秒內沒有接收訊息</translation>
    </message>
    <message>
        <source>Another copy of Cadmora is running but does not answer at %1: %2. Start Cadmora again once that copy has started, or end it first.</source>
        <translation>另一個 Cadmora 副本正在執行，但在 %1 沒有回應：%2。請等該副本啟動完成後再啟動 Cadmora，或先結束它。</translation>
    </message>
</context>
<context>
    <name>SuccessTaskCard</name>
    <message>
        <source>Restart</source>
        <translation>重新下載</translation>
    </message>
    <message>
        <source>Show in folder</source>
        <translation>在資料夾中顯示</translation>
    </message>
    <message>
        <source>Remove task</source>
        <translation>刪除任務</translation>
    </message>
    <message>
        <source>Open failed</source>
        <translation>開啟失敗</translation>
    </message>
    <message>
        <source>Video file have been deleted</source>
        <translation>影片檔案已被刪除</translation>
    </message>
</context>
<context>
    <name>SystemTrayIcon</name>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Show panel</source>
        <translation>顯示面板</translation>
    </message>
</context>
<context>
    <name>TaskCardView</name>
    <message>
        <source>Are you sure to delete these selected tasks?</source>
        <translation>確定要刪除所選的任務嗎？</translation>
    </message>
</context>
<context>
    <name>TaskCommandBarView</name>
    <message>
        <source>Restart</source>
        <translation>重新下載</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>全選</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>TaskFailureBar</name>
    <message>
        <source>Task failed</source>
        <translation>任務失敗</translation>
    </message>
    <message numerus="yes">
        <source>%n downloads failed. The last one: %1</source>
        <translation>
            <numerusform>%n 個下載任務失敗。最後一個：%1</numerusform>
        </translation>
    </message>
    <message>
        <source>Show failed tasks</source>
        <translation>查看失敗的任務</translation>
    </message>
</context>
<context>
    <name>TaskInterface</name>
    <message>
        <source>Task</source>
        <translation>任務</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>下載中</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>已完成</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>已失敗</translation>
    </message>
    <message>
        <source>Currently no download tasks</source>
        <translation>暫無下載任務</translation>
    </message>
    <message>
        <source>Task failed</source>
        <translation>任務失敗</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>查看</translation>
    </message>
    <message>
        <source>Task created</source>
        <translation>任務已建立</translation>
    </message>
    <message>
        <source>Please check the download task</source>
        <translation>請查看下載任務</translation>
    </message>
    <message>
        <source>Please check the error log</source>
        <translation>請查看錯誤日誌</translation>
    </message>
    <message>
        <source>Task kept</source>
        <translation>任務已保留</translation>
    </message>
    <message>
        <source>&quot;%1&quot; finished while you were asked and was kept</source>
        <translation>&quot;%1&quot;在詢問期間已完成，已保留</translation>
    </message>
    <message>
        <source>The task history is waiting for the database</source>
        <translation>任務記錄正在等待資料庫</translation>
    </message>
    <message>
        <source>The task history cannot be read (%1)</source>
        <translation>無法讀取任務記錄（%1）</translation>
    </message>
    <message>
        <source>Task history incomplete</source>
        <translation>任務記錄不完整</translation>
    </message>
    <message>
        <source>Some finished tasks could not be read from the database (%1), so this list is not complete. It is read again each time you show it.</source>
        <translation>部分已完成的任務無法從資料庫讀取（%1），因此此列表並不完整。每次顯示此列表時都會重新讀取。</translation>
    </message>
    <message>
        <source>Some failed tasks could not be read from the database (%1), so this list is not complete. It is read again each time you show it.</source>
        <translation>部分失敗的任務無法從資料庫讀取（%1），因此此列表並不完整。每次顯示此列表時都會重新讀取。</translation>
    </message>
</context>
<context>
    <name>UnreadableJournalBar</name>
    <message>
        <source>Record of downloads unreadable</source>
        <translation>下載記錄無法讀取</translation>
    </message>
    <message>
        <source>The record of the downloads that ran when the program last ended, %1, could not be read (%2). It stays as it is and is read again at the next start.</source>
        <translation>程式上次結束時正在執行的下載的記錄 %1 無法讀取（%2）。它保持原樣，下次啟動時將再次讀取。</translation>
    </message>
    <message>
        <source>Part of the record of the downloads that ran when the program last ended, %1, could not be read (%2). The downloads it could be read for were kept; the file as it was is kept at %3.</source>
        <translation>程式上次結束時正在執行的下載的記錄 %1 有一部分無法讀取（%2）。能讀取到的下載已保留；檔案的原樣副本保存在 %3。</translation>
    </message>
    <message>
        <source>The record of the downloads that ran when the program last ended, %1, could not be read (%2): they are missing from the lists. The file was moved to %3.</source>
        <translation>程式上次結束時正在執行的下載的記錄 %1 無法讀取（%2）：這些下載未出現在列表中。該檔案已移至 %3。</translation>
    </message>
</context>
<context>
    <name>UntoldDownloadingTaskCard</name>
    <message>
        <source>Waiting for the downloader</source>
        <translation>等待下載器</translation>
    </message>
    <message>
        <source>Show in folder</source>
        <translation>在資料夾中顯示</translation>
    </message>
    <message>
        <source>Remove task</source>
        <translation>刪除任務</translation>
    </message>
</context>
<context>
    <name>VODDownloadingTaskCard</name>
    <message>
        <source>Show in folder</source>
        <translation>在資料夾中顯示</translation>
    </message>
    <message>
        <source>Remove task</source>
        <translation>刪除任務</translation>
    </message>
</context>
<context>
    <name>Z3I8ZEInfoCard</name>
    <message>
        <source>D3O8 Downloader</source>
        <translation>D3O8 下載器</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>File Size</source>
        <translation>文件大小</translation>
    </message>
    <message>
        <source>Update Time</source>
        <translation>更新時間</translation>
    </message>
    <message>
        <source>Cross-Platform, modern and powerful stream downloader for MPD/D3O8/ISM. Supports regular AES-128-CBC decryption, multi threading and custom request headers.</source>
        <translation>跨平台、現代且功能強大的 MPD/D3O8/ISM 串流下載器。支援常規 AES-128-CBC 解密、多線程下載及自訂請求標頭。</translation>
    </message>
    <message>
        <source>D3O8</source>
        <translation>D3O8</translation>
    </message>
</context>
<context>
    <name>Z3I8ZEService</name>
    <message>
        <source>the saved video is empty (0 bytes); the disk may be full</source>
        <translation>儲存的影片是空的（0 位元組），磁碟可能已滿</translation>
    </message>
    <message>
        <source>download failed</source>
        <translation>下載失敗</translation>
    </message>
    <message>
        <source>both &quot;%1&quot; and &quot;%2&quot; were written while it ran, and which one it saved cannot be told: both are kept</source>
        <translation>執行期間寫入了&quot;%1&quot;和&quot;%2&quot;兩個檔案，無法判斷它儲存的是哪一個：兩個都已保留</translation>
    </message>
    <message>
        <source>the downloader ended with status %1 and saved no video</source>
        <translation>下載器以狀態 %1 結束，未儲存影片</translation>
    </message>
    <message>
        <source>the downloader ended with status %1: %2</source>
        <translation>下載器以狀態 %1 結束：%2</translation>
    </message>
    <message>
        <source>the downloader was ended by signal %1 (SIG%2)</source>
        <translation>下載器被信號 %1（SIG%2）終止</translation>
    </message>
    <message>
        <source>the downloader was ended by signal %1</source>
        <translation>下載器被信號 %1 終止</translation>
    </message>
    <message>
        <source>&quot;%1&quot; finished, though the downloader ended with status %2</source>
        <translation>&quot;%1&quot;已完成，但下載器以狀態 %2 結束</translation>
    </message>
    <message>
        <source>the program was closed while the download ran</source>
        <translation>下載進行時程式已關閉</translation>
    </message>
    <message>
        <source>the program ended while the download ran</source>
        <translation>下載進行時程式已結束</translation>
    </message>
    <message>
        <source>the recording was stopped before any video was saved</source>
        <translation>錄影在儲存任何影片之前已停止</translation>
    </message>
    <message>
        <source>&quot;%1&quot; finished when the program was closed before the recording had ended: its video holds what was recorded until then</source>
        <translation>&quot;%1&quot;已完成：錄製結束前程式已關閉，影片中保存了此前錄製的內容</translation>
    </message>
    <message>
        <source>&quot;%1&quot; finished when the program ended during the recording: its video holds what was recorded until then</source>
        <translation>&quot;%1&quot;已完成：錄製期間程式已結束，影片中保存了此前錄製的內容</translation>
    </message>
    <message>
        <source>the program was closed before the recording was saved; what was recorded stays in its folder</source>
        <translation>錄製儲存完成前程式已關閉；已錄製的內容保留在其資料夾中</translation>
    </message>
    <message>
        <source>the disk is full, and the saved video cannot be played: %1</source>
        <translation>磁碟已滿，儲存的影片無法播放：%1</translation>
    </message>
    <message>
        <source>the saved video cannot be played: %1</source>
        <translation>儲存的影片無法播放：%1</translation>
    </message>
</context>
</TS>
