<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AdvanceConfigCard</name>
    <message>
        <source>Advance Settings</source>
        <translation>高级设置</translation>
    </message>
    <message>
        <source>Header</source>
        <translation>请求头</translation>
    </message>
    <message>
        <source>Set custom headers for HTTP requests</source>
        <translation>设置自定义的 Http 请求头</translation>
    </message>
    <message>
        <source>Ad filtering</source>
        <translation>广告过滤</translation>
    </message>
    <message>
        <source>Set URL keywords for advertising shards</source>
        <translation>设置广告分片的 URL 关键字</translation>
    </message>
    <message>
        <source>Please enter a regular expression</source>
        <translation>请输入正则表达式</translation>
    </message>
    <message>
        <source>Max Speed</source>
        <translation>下载速度</translation>
    </message>
    <message>
        <source>Set maximum download speed, -1 indicates no speed limit</source>
        <translation>设置最大下载速度，-1 表示不限速</translation>
    </message>
    <message>
        <source>Request Timeout</source>
        <translation>超时时间</translation>
    </message>
    <message>
        <source>Set timeout for HTTP requests (in seconds)</source>
        <translation>设置 Http 请求的超时时间（秒）</translation>
    </message>
    <message>
        <source>Retry Count</source>
        <translation>重试次数</translation>
    </message>
    <message>
        <source>Set the retry count for each shard download exception</source>
        <translation>每个分片下载异常时的重试次数</translation>
    </message>
    <message>
        <source>Subtitle Format</source>
        <translation>字幕格式</translation>
    </message>
    <message>
        <source>Set the output type of subtitle</source>
        <translation>选择输出字幕的格式</translation>
    </message>
    <message>
        <source>Image Segments</source>
        <translation>字幕分块</translation>
    </message>
    <message>
        <source>Preserve the original files after converting subtitles to images</source>
        <translation>字幕转换为图片后保留原始文件</translation>
    </message>
    <message>
        <source>Auto Select</source>
        <translation>自动选择</translation>
    </message>
    <message>
        <source>Automatically select the best track of all types</source>
        <translation>自动选择所有类型的最佳轨道</translation>
    </message>
    <message>
        <source>Binary Merge</source>
        <translation>二进制合并</translation>
    </message>
    <message>
        <source>Merge ts files directly through binary copy connections</source>
        <translation>通过拷贝连接的方式合并 ts 文件</translation>
    </message>
    <message>
        <source>Delete After Done</source>
        <translation>自动清理</translation>
    </message>
    <message>
        <source>Delete temporary files after downloading is complete</source>
        <translation>下载完成后自动删除临时文件</translation>
    </message>
    <message>
        <source>Check Segments Count</source>
        <translation>完整性校验</translation>
    </message>
    <message>
        <source>Check if downloaded shards matches the expected number</source>
        <translation>检测实际下载的分片数量和预期数量是否匹配</translation>
    </message>
    <message>
        <source>Append URL Params</source>
        <translation>URL 参数</translation>
    </message>
    <message>
        <source>Adding the Params of the input URL to the shard</source>
        <translation>将输入 URL 的 Params 添加至分片</translation>
    </message>
    <message>
        <source>Date Info</source>
        <translation>日期信息</translation>
    </message>
    <message>
        <source>Do not write date information when mixing</source>
        <translation>混流时不写入日期信息</translation>
    </message>
    <message>
        <source>Concurrent</source>
        <translation>并发下载</translation>
    </message>
    <message>
        <source>Concurrent download of selected audio, video, and subtitles</source>
        <translation>并发下载已选择的音频、视频和字幕</translation>
    </message>
</context>
<context>
    <name>BasicConfigCard</name>
    <message>
        <source>Basic Settings</source>
        <translation>基本设置</translation>
    </message>
    <message>
        <source>Download URL</source>
        <translation>下载地址</translation>
    </message>
    <message>
        <source>The path of m3u8, mpd or txt file, support drag and drop txt file</source>
        <translation>设置 m3u8、mpd 或 txt 文件路径，支持拖拽 txt 文件</translation>
    </message>
    <message>
        <source>File Name</source>
        <translation>文件名</translation>
    </message>
    <message>
        <source>The name of downloaded file</source>
        <translation>设置保存的视频文件名</translation>
    </message>
    <message>
        <source>Stream Info</source>
        <translation>流媒体信息</translation>
    </message>
    <message>
        <source>Select the stream to be downloaded</source>
        <translation>选择要下载的流媒体</translation>
    </message>
    <message>
        <source>Save Folder</source>
        <translation>保存目录</translation>
    </message>
    <message>
        <source>Download Threads</source>
        <translation>下载线程</translation>
    </message>
    <message>
        <source>Set the number of concurrent download threads</source>
        <translation>并发下载的线程数量，默认为 CPU 数量</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>选择</translation>
    </message>
    <message>
        <source>Choose folder</source>
        <translation>选择文件夹</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>默认媒体</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Click the download button to start downloading</source>
        <translation>点击下载按钮以启动下载任务</translation>
    </message>
    <message>
        <source>Please enter the path of m3u8, mpd or txt</source>
        <translation>请输入 m3u8、mpd 或 txt 文件路径</translation>
    </message>
    <message>
        <source>Please enter the name of downloaded file</source>
        <translation>请输入下载的文件名，不包含后缀</translation>
    </message>
    <message>
        <source>The format of each line in the txt file is FileName,URL</source>
        <translation>txt 文件中每一行的格式为：文件名,URL（分隔符为英文逗号）</translation>
    </message>
    <message>
        <source>Resolution: </source>
        <translation>分辨率：</translation>
    </message>
    <message>
        <source>Codecs: </source>
        <translation>编码格式：</translation>
    </message>
    <message>
        <source>Fps: </source>
        <translation>帧率：</translation>
    </message>
    <message>
        <source>Enter an address ending in %1, or the path of a .txt file</source>
        <translation>请输入以 %1 结尾的地址，或 .txt 文件的路径</translation>
    </message>
    <message>
        <source>Only addresses ending in %1, and .txt files, can be downloaded</source>
        <translation>只能下载以 %1 结尾的地址和 .txt 文件</translation>
    </message>
    <message>
        <source>Enter a file name to start the download</source>
        <translation>请输入文件名以开始下载</translation>
    </message>
    <message>
        <source>This file name cannot be used: enter one that is not only dots</source>
        <translation>此文件名无法使用：请输入不只由点组成的文件名</translation>
    </message>
</context>
<context>
    <name>BatchFile</name>
    <message>
        <source>The batch file cannot be read: %1</source>
        <translation>无法读取批量文件：%1</translation>
    </message>
    <message>
        <source>The file is larger than a batch file can be (%1 MiB)</source>
        <translation>该文件超出批量文件的大小上限（%1 MiB）</translation>
    </message>
    <message>
        <source>Line %1 is not UTF-8 text: save the file as UTF-8</source>
        <translation>第 %1 行不是 UTF-8 文本：请将文件保存为 UTF-8</translation>
    </message>
    <message>
        <source>Line %1 is empty: each line must be &quot;file name,address&quot;</source>
        <translation>第 %1 行为空：每行须为&quot;文件名,地址&quot;</translation>
    </message>
    <message>
        <source>Line %1 has no comma between the file name and the address</source>
        <translation>第 %1 行的文件名与地址之间没有逗号</translation>
    </message>
    <message>
        <source>Line %1 has %2 commas: it may have only the one between the file name and the address</source>
        <translation>第 %1 行有 %2 个逗号：只能有文件名与地址之间的那一个</translation>
    </message>
</context>
<context>
    <name>CutRecordingsBar</name>
    <message>
        <source>Recording cut short</source>
        <translation>录制被中断</translation>
    </message>
    <message>
        <source>Recordings cut short</source>
        <translation>录制被中断</translation>
    </message>
    <message>
        <source>The recording &quot;%1&quot; was cut short when the program last ended: what it recorded that is not in a video stays in its folder %2, with its task.</source>
        <translation>录制“%1”在程序上次结束时被中断：尚未写入视频的录制内容保留在其文件夹 %2 中，与其任务一起。</translation>
    </message>
    <message numerus="yes">
        <source>%n recordings were cut short when the program last ended: what they recorded that is not in a video stays in their folders in the save folder, with their tasks.</source>
        <translation>
            <numerusform>%n 个录制在程序上次结束时被中断：尚未写入视频的录制内容保留在保存文件夹中各自的文件夹里，与其任务一起。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>DBInitializer</name>
    <message>
        <source>it is not a valid database file</source>
        <translation>它不是有效的数据库文件</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>它是一个文件夹</translation>
    </message>
    <message>
        <source>it cannot be created (%1)</source>
        <translation>无法创建该文件（%1）</translation>
    </message>
    <message>
        <source>its task table cannot be created</source>
        <translation>无法在其中创建任务表</translation>
    </message>
    <message>
        <source>it cannot be written (%1)</source>
        <translation>无法写入该文件（%1）</translation>
    </message>
</context>
<context>
    <name>DecryptionConfigCard</name>
    <message>
        <source>Decryption Settings</source>
        <translation>解密设置</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>选择</translation>
    </message>
    <message>
        <source>Real-time Decryption</source>
        <translation>实时解密</translation>
    </message>
    <message>
        <source>Real time decryption of MP4 shards</source>
        <translation>实时解密 MP4 分片</translation>
    </message>
    <message>
        <source>Decryption Engine</source>
        <translation>解密引擎</translation>
    </message>
    <message>
        <source>Third party program used for decryption</source>
        <translation>解密时使用的第三方程序</translation>
    </message>
    <message>
        <source>Engine Binary Path</source>
        <translation>引擎路径</translation>
    </message>
    <message>
        <source>Key Text File</source>
        <translation>密钥文件</translation>
    </message>
    <message>
        <source>Search for KEY from text file by KID to decrypt</source>
        <translation>在文件中按 KID 搜寻 KEY 以解密</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>密钥</translation>
    </message>
    <message>
        <source>Use the key to call engine for decryption</source>
        <translation>设置解密密钥并调用引擎进行解密</translation>
    </message>
</context>
<context>
    <name>DeleteTaskDialog</name>
    <message>
        <source>Delete task</source>
        <translation>删除任务</translation>
    </message>
    <message>
        <source>Are you sure to delete this task?</source>
        <translation>确定要删除此任务吗？</translation>
    </message>
    <message>
        <source>Remove file</source>
        <translation>同时删除文件</translation>
    </message>
</context>
<context>
    <name>DesktopLauncher</name>
    <message>
        <source>no program is set for it</source>
        <translation>没有为它设置打开程序</translation>
    </message>
    <message>
        <source>its opener ended with status %1</source>
        <translation>打开程序以状态 %1 结束</translation>
    </message>
</context>
<context>
    <name>DownloadNamePlanner</name>
    <message>
        <source>The folder of its earlier run is still in the save folder: the video is saved as &quot;%1&quot;</source>
        <translation>保存目录中仍留有其上次运行的文件夹：视频保存为&quot;%1&quot;</translation>
    </message>
    <message>
        <source>A folder of this name is already in the save folder: the video is saved as &quot;%1&quot;</source>
        <translation>保存目录中已有同名文件夹：视频保存为&quot;%1&quot;</translation>
    </message>
    <message>
        <source>Another download uses this name: the video is saved as &quot;%1&quot;</source>
        <translation>另一个下载正在使用此名称：视频保存为&quot;%1&quot;</translation>
    </message>
    <message>
        <source>A file of this name is already in the save folder: the video is saved as &quot;%1&quot;</source>
        <translation>保存目录中已有同名文件：视频保存为&quot;%1&quot;</translation>
    </message>
    <message numerus="yes">
        <source>The folders of their earlier runs are still in the save folder: %n of the videos are saved as %1</source>
        <translation>
            <numerusform>保存目录中仍留有它们上次运行的文件夹：其中 %n 个视频保存为 %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Folders of these names are already in the save folder: %n of the videos are saved as %1</source>
        <translation>
            <numerusform>保存目录中已有同名文件夹：其中 %n 个视频保存为 %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Other downloads use these names: %n of the videos are saved as %1</source>
        <translation>
            <numerusform>其他下载正在使用这些名称：其中 %n 个视频保存为 %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Files of these names are already in the save folder: %n of the videos are saved as %1</source>
        <translation>
            <numerusform>保存目录中已有同名文件：其中 %n 个视频保存为 %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>DownloaderMissing</name>
    <message>
        <source>Task failed</source>
        <translation>任务失败</translation>
    </message>
    <message>
        <source>Open settings</source>
        <translation>打开设置</translation>
    </message>
    <message>
        <source>Allow it to run as a program in its file properties, or choose another file</source>
        <translation>请在其文件属性中允许它作为程序运行，或选择其他文件</translation>
    </message>
    <message>
        <source>Allow it to run as a program, or choose another file in the settings</source>
        <translation>请允许它作为程序运行，或在设置中选择其他文件</translation>
    </message>
    <message>
        <source>Choose the program file</source>
        <translation>请选择程序文件</translation>
    </message>
    <message>
        <source>Choose the program file in the settings</source>
        <translation>请在设置中选择程序文件</translation>
    </message>
    <message>
        <source>No N_z3i8ZE-RE program is chosen</source>
        <translation>尚未选择 N_z3i8ZE-RE 程序</translation>
    </message>
    <message>
        <source>N_z3i8ZE-RE is not found at %1</source>
        <translation>在 %1 找不到 N_z3i8ZE-RE</translation>
    </message>
    <message>
        <source>%1 is a folder, not the N_z3i8ZE-RE program</source>
        <translation>%1 是文件夹，不是 N_z3i8ZE-RE 程序</translation>
    </message>
    <message>
        <source>N_z3i8ZE-RE at %1 is not allowed to run</source>
        <translation>%1 处的 N_z3i8ZE-RE 不允许运行</translation>
    </message>
    <message>
        <source>%1 is not found</source>
        <translation>找不到 %1</translation>
    </message>
    <message>
        <source>%1 is a folder, not the program</source>
        <translation>%1 是文件夹，不是程序</translation>
    </message>
    <message>
        <source>%1 is not allowed to run</source>
        <translation>%1 不允许运行</translation>
    </message>
    <message>
        <source>N_z3i8ZE-RE cannot be run</source>
        <translation>无法运行 N_z3i8ZE-RE</translation>
    </message>
</context>
<context>
    <name>DownloadingTaskCard</name>
    <message>
        <source>Open failed</source>
        <translation>打开失败</translation>
    </message>
    <message>
        <source>The folder does not exist: %1</source>
        <translation>文件夹不存在：%1</translation>
    </message>
</context>
<context>
    <name>DurableFile</name>
    <message>
        <source>every name beside it is taken</source>
        <translation>它旁边的所有备用名称都已被占用</translation>
    </message>
</context>
<context>
    <name>FailedTaskCard</name>
    <message>
        <source>Restart</source>
        <translation>重新下载</translation>
    </message>
    <message>
        <source>View log</source>
        <translation>查看日志</translation>
    </message>
    <message>
        <source>Remove task</source>
        <translation>删除任务</translation>
    </message>
</context>
<context>
    <name>HomeInterface</name>
    <message>
        <source>Task failed</source>
        <translation>任务失败</translation>
    </message>
    <message>
        <source>No line of the file could be used: &quot;%1&quot; says why</source>
        <translation>文件中没有可以使用的行：原因见&quot;%1&quot;</translation>
    </message>
    <message>
        <source>No available tasks found, please check the format of txt</source>
        <translation>未找到可用的任务，请检查 txt 文件的格式</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>查看</translation>
    </message>
    <message>
        <source>Task created</source>
        <translation>任务已创建</translation>
    </message>
    <message>
        <source>Please check the download task</source>
        <translation>请查看下载任务</translation>
    </message>
    <message>
        <source>Please check the error log</source>
        <translation>请查看错误日志</translation>
    </message>
    <message>
        <source>The file name was changed for saving to &quot;%1&quot;</source>
        <translation>保存时文件名已改为&quot;%1&quot;</translation>
    </message>
    <message>
        <source>Starting the download</source>
        <translation>正在开始下载</translation>
    </message>
    <message>
        <source>The task is shown once it has started</source>
        <translation>任务开始后即会显示</translation>
    </message>
</context>
<context>
    <name>SparedVideosBar</name>
    <message>
        <source>Video kept</source>
        <translation>视频已保留</translation>
    </message>
    <message>
        <source>File kept</source>
        <translation>文件已保留</translation>
    </message>
    <message>
        <source>Files kept</source>
        <translation>文件已保留</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was kept: it is not known to have been written by its download.</source>
        <translation>&quot;%1&quot;已保留：无法确认它是由其下载写入的。</translation>
    </message>
    <message numerus="yes">
        <source>%n files named like their downloads were kept: they are not known to have been written by them.</source>
        <translation>
            <numerusform>已保留 %n 个与其下载同名的文件：无法确认它们是由这些下载写入的。</numerusform>
        </translation>
    </message>
    <message>
        <source>Videos kept</source>
        <translation>视频已保留</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was kept: it could not be removed (%2).</source>
        <translation>&quot;%1&quot;已保留：无法删除它（%2）。</translation>
    </message>
    <message numerus="yes">
        <source>%n videos were kept: they could not be removed (%1).</source>
        <translation>
            <numerusform>已保留 %n 个视频：无法删除它们（%1）。</numerusform>
        </translation>
    </message>
    <message>
        <source>&quot;%1&quot; was kept: the file with that name is no longer the video its download saved.</source>
        <translation>&quot;%1&quot;已保留：现在同名的文件不是其下载所保存的视频。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was kept: it has changed since its download saved it.</source>
        <translation>&quot;%1&quot;已保留：它在其下载保存后已被更改。</translation>
    </message>
    <message numerus="yes">
        <source>%n videos were kept: they have changed since their downloads saved them.</source>
        <translation>
            <numerusform>已保留 %n 个视频：它们在其下载保存后已被更改。</numerusform>
        </translation>
    </message>
    <message>
        <source>&quot;%1&quot; was kept: it could not be checked whether it is the video its download saved.</source>
        <translation>&quot;%1&quot;已保留：无法确定它是否为其下载所保存的视频。</translation>
    </message>
    <message numerus="yes">
        <source>%n videos were kept: the files with their names are no longer the videos their downloads saved.</source>
        <translation>
            <numerusform>已保留 %n 个视频：现在同名的文件不是其下载所保存的视频。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n videos were kept: it could not be checked whether they are the videos their downloads saved.</source>
        <translation>
            <numerusform>已保留 %n 个视频：无法确定它们是否为其下载所保存的视频。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n videos were kept: some files with their names are no longer the videos their downloads saved, and the others could not be checked.</source>
        <translation>
            <numerusform>已保留 %n 个视频：其中部分同名文件现在不是其下载所保存的视频，其余的无法确定。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>LiveConfigCard</name>
    <message>
        <source>Live Settings</source>
        <translation>直播设置</translation>
    </message>
    <message>
        <source>Real-time Merge</source>
        <translation>实时合并</translation>
    </message>
    <message>
        <source>Real-time merging during live streaming recording</source>
        <translation>录制直播时实时合并</translation>
    </message>
    <message>
        <source>Keep Segments</source>
        <translation>保留分片</translation>
    </message>
    <message>
        <source>Keep shards when enabling real-time merge</source>
        <translation>开启实时合并时依然保留分片</translation>
    </message>
    <message>
        <source>Pipe Mux</source>
        <translation>管道混流</translation>
    </message>
    <message>
        <source>Real-time mixing through pipes and ffmpeg to TS files</source>
        <translation>通过管道和 FFmpeg 实时混流到 TS 文件</translation>
    </message>
    <message>
        <source>Fix VTT</source>
        <translation>字幕修复</translation>
    </message>
    <message>
        <source>Correction of VTT subtitles based on the start time of audio file</source>
        <translation>通过读取音频文件的起始时间修正 VTT 字幕</translation>
    </message>
    <message>
        <source>Record Limit</source>
        <translation>录制限时</translation>
    </message>
    <message>
        <source>Recording time limit in HH:mm:ss format</source>
        <translation>录制时长限制，格式为 时:分:秒</translation>
    </message>
</context>
<context>
    <name>LiveDownloadingTaskCard</name>
    <message>
        <source>Recording</source>
        <translation>录制中</translation>
    </message>
    <message>
        <source>Show in folder</source>
        <translation>在文件夹中显示</translation>
    </message>
    <message>
        <source>Remove task</source>
        <translation>删除任务</translation>
    </message>
    <message>
        <source>Stop recording</source>
        <translation>停止录制</translation>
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
        <translation>正在保存</translation>
    </message>
    <message>
        <source>Are you sure to stop recording the live stream?</source>
        <translation>确定要停止录制直播吗？</translation>
    </message>
</context>
<context>
    <name>LoadFailure</name>
    <message>
        <source>No answer from the server</source>
        <translation>服务器没有响应</translation>
    </message>
    <message>
        <source>The address answered %1</source>
        <translation>该地址返回了 %1</translation>
    </message>
    <message>
        <source>The connection to the server failed</source>
        <translation>与服务器的连接失败</translation>
    </message>
    <message>
        <source>The proxy address cannot be used</source>
        <translation>无法使用该代理地址</translation>
    </message>
    <message>
        <source>The answer is too large to be read</source>
        <translation>返回的内容过大，无法读取</translation>
    </message>
    <message>
        <source>The file does not exist</source>
        <translation>文件不存在</translation>
    </message>
    <message>
        <source>The file cannot be read</source>
        <translation>无法读取该文件</translation>
    </message>
    <message>
        <source>The playlist is not UTF-8 text</source>
        <translation>播放列表不是 UTF-8 文本</translation>
    </message>
    <message>
        <source>This is not a playlist</source>
        <translation>这不是播放列表</translation>
    </message>
    <message>
        <source>The playlist has errors</source>
        <translation>播放列表有错误</translation>
    </message>
    <message>
        <source>This is not a DASH manifest</source>
        <translation>这不是 DASH 清单</translation>
    </message>
    <message>
        <source>The manifest has errors</source>
        <translation>清单有错误</translation>
    </message>
    <message>
        <source>No streams found</source>
        <translation>未找到流媒体</translation>
    </message>
    <message>
        <source>The answer is not release information</source>
        <translation>返回的内容不是版本发布信息</translation>
    </message>
    <message>
        <source>An unexpected error occurred</source>
        <translation>发生了意外错误</translation>
    </message>
    <message>
        <source>The server refused the connection</source>
        <translation>服务器拒绝了连接</translation>
    </message>
</context>
<context>
    <name>M3U8GroupHeaderCardWidget</name>
    <message>
        <source>On</source>
        <translation>启用</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Task not deleted</source>
        <translation>任务未删除</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be deleted from the task database: %2. It stays in its list, and none of its files was removed.</source>
        <translation>&quot;%1&quot;无法从任务数据库中删除：%2。它仍保留在列表中，其文件均未删除。</translation>
    </message>
    <message numerus="yes">
        <source>%n tasks could not be deleted from the task database: %1. They stay in their lists, and none of their files was removed.</source>
        <translation>
            <numerusform>%n 个任务无法从任务数据库中删除：%1。它们仍保留在各自的列表中，其文件均未删除。</numerusform>
        </translation>
    </message>
    <message>
        <source>Task not saved</source>
        <translation>任务未保存</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be written to the task database and will be missing after a restart: %2.</source>
        <translation>&quot;%1&quot;无法写入任务数据库，重启后将不再显示：%2。</translation>
    </message>
    <message numerus="yes">
        <source>%n tasks could not be written to the task database and will be missing after a restart: %1.</source>
        <translation>
            <numerusform>%n 个任务无法写入任务数据库，重启后将不再显示：%1。</numerusform>
        </translation>
    </message>
    <message>
        <source>the database gave no reason</source>
        <translation>数据库未说明原因</translation>
    </message>
    <message>
        <source>Task finished</source>
        <translation>任务完成</translation>
    </message>
    <message>
        <source>Task failed</source>
        <translation>任务失败</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>主页</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>任务</translation>
    </message>
    <message>
        <source>Sponsor</source>
        <translation>赞助</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Unhandled exception occurred</source>
        <translation>发生未处理的异常</translation>
    </message>
    <message>
        <source>The error message has been written to the paste board and log. Do you want to report?</source>
        <translation>错误信息已写入剪贴板和日志，是否反馈？</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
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
        <translation>已发布，是否下载该版本？</translation>
    </message>
    <message>
        <source>No updates available</source>
        <translation>没有可用更新</translation>
    </message>
    <message>
        <source>Cadmora has been updated to the latest version, feel free to use it.</source>
        <translation>Cadmora 已更新到最新版本，请放心使用。</translation>
    </message>
    <message>
        <source>download successfully</source>
        <translation>下载成功</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>打开文件</translation>
    </message>
    <message>
        <source>Task database locked</source>
        <translation>任务数据库被锁定</translation>
    </message>
    <message>
        <source>Another program is holding the task database. Removals wait until it lets go.</source>
        <translation>另一个程序正在占用任务数据库。删除将等到它释放后进行。</translation>
    </message>
    <message>
        <source>What waits could not be saved to %1 (%2): it is lost if the program ends before the database lets go.</source>
        <translation>等待中的内容无法保存到 %1（%2）：如果程序在数据库被释放前结束，这些内容将丢失。</translation>
    </message>
    <message>
        <source>Another program is holding the task database. One finished task waits to be stored; removals wait with it.</source>
        <translation>另一个程序正在占用任务数据库。1 个已完成的任务正在等待保存；删除也随之等待。</translation>
    </message>
    <message numerus="yes">
        <source>Another program is holding the task database. %n finished tasks wait to be stored; removals wait with them.</source>
        <translation>
            <numerusform>另一个程序正在占用任务数据库。%n 个已完成的任务正在等待保存；删除也随之等待。</numerusform>
        </translation>
    </message>
    <message>
        <source>Cannot check for updates</source>
        <translation>无法检查更新</translation>
    </message>
    <message>
        <source>The check for a newer version could not be made. %1.</source>
        <translation>无法检查是否有新版本。%1。</translation>
    </message>
    <message>
        <source>&quot;%1&quot;, kept from the last session, could not be written to the task database: %2. It stays kept and is tried again at the next start.</source>
        <translation>&quot;%1&quot;（上次保留的任务）无法写入任务数据库：%2。它将继续保留，并在下次启动时重试。</translation>
    </message>
    <message numerus="yes">
        <source>%n tasks kept from the last session could not be written to the task database: %1. They stay kept and are tried again at the next start.</source>
        <translation>
            <numerusform>%n 个上次保留的任务无法写入任务数据库：%1。它们将继续保留，并在下次启动时重试。</numerusform>
        </translation>
    </message>
    <message>
        <source>Kept tasks unreadable</source>
        <translation>保留的任务无法读取</translation>
    </message>
    <message>
        <source>The tasks kept from the last session in %1 could not be read (%2). The file was moved to %3, and none of them was stored.</source>
        <translation>上次保留在 %1 中的任务无法读取（%2）。该文件已移至 %3，其中的任务均未保存。</translation>
    </message>
    <message>
        <source>The tasks kept from the last session in %1 could not be read (%2), nor moved aside. The file stays as it is; tasks that wait for the database in this session are lost if the program ends before they are stored.</source>
        <translation>上次保留在 %1 中的任务无法读取（%2），也无法移到一旁。该文件保持原样；本次运行中等待数据库的任务若在保存前程序结束，将会丢失。</translation>
    </message>
</context>
<context>
    <name>MenuBar</name>
    <message>
        <source>&amp;File</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>打开文件</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>偏好设置</translation>
    </message>
    <message>
        <source>Close Window</source>
        <translation>关闭窗口</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <source>Documention</source>
        <translation>使用文档</translation>
    </message>
    <message>
        <source>Video Tutorials</source>
        <translation>视频教程</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>反馈</translation>
    </message>
    <message>
        <source>Support Us</source>
        <translation>支持我们</translation>
    </message>
</context>
<context>
    <name>MuxConfigCard</name>
    <message>
        <source>Mux Settings</source>
        <translation>混流设置</translation>
    </message>
    <message>
        <source>Mux After Done</source>
        <translation>自动混流</translation>
    </message>
    <message>
        <source>Attempt to mux audio and video when downloads are completed</source>
        <translation>所有工作完成时尝试混流分离的音视频</translation>
    </message>
    <message>
        <source>Mux Import</source>
        <translation>外部文件</translation>
    </message>
    <message>
        <source>Introducing external media files during muxing</source>
        <translation>混流时引入外部媒体文件</translation>
    </message>
</context>
<context>
    <name>OpenFailure</name>
    <message>
        <source>Cannot open the log</source>
        <translation>无法打开日志</translation>
    </message>
    <message>
        <source>The file no longer exists: %1</source>
        <translation>文件已不存在：%1</translation>
    </message>
    <message>
        <source>No program to open it was found: %1</source>
        <translation>找不到可以打开它的程序：%1</translation>
    </message>
    <message>
        <source>Copy path</source>
        <translation>复制路径</translation>
    </message>
    <message>
        <source>Path copied</source>
        <translation>路径已复制</translation>
    </message>
    <message>
        <source>Cannot open the web page</source>
        <translation>无法打开网页</translation>
    </message>
    <message>
        <source>No web browser could be started. Copy the address and open it in a browser: %1</source>
        <translation>无法启动网页浏览器。请复制网址，在浏览器中打开：%1</translation>
    </message>
    <message>
        <source>Copy address</source>
        <translation>复制网址</translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation>网址已复制</translation>
    </message>
    <message>
        <source>The desktop could not open it (%1): %2</source>
        <translation>桌面无法打开它（%1）：%2</translation>
    </message>
    <message>
        <source>The desktop could not open the address (%1). Copy the address and open it in a browser: %2</source>
        <translation>桌面无法打开该网址（%1）。请复制网址，在浏览器中打开：%2</translation>
    </message>
</context>
<context>
    <name>KeptWritesFile</name>
    <message>
        <source>another copy of the program holds its lock</source>
        <translation>另一个正在运行的本程序持有其文件锁</translation>
    </message>
    <message>
        <source>its lock could not be taken (%1)</source>
        <translation>无法获取其文件锁（%1）</translation>
    </message>
    <message>
        <source>it cannot be read (%1), nor moved aside (%2)</source>
        <translation>无法读取（%1），也无法移到一旁（%2）</translation>
    </message>
    <message>
        <source>it is a link, not a file</source>
        <translation>它是一个链接，而不是文件</translation>
    </message>
    <message>
        <source>it is not a file</source>
        <translation>它不是文件</translation>
    </message>
    <message>
        <source>it is not a file of kept writes</source>
        <translation>它不是保留写入记录的文件</translation>
    </message>
    <message>
        <source>write %1 of it cannot be read</source>
        <translation>其中第 %1 条写入无法读取</translation>
    </message>
</context>
<context>
    <name>ProxyConfigCard</name>
    <message>
        <source>Proxy Settings</source>
        <translation>代理设置</translation>
    </message>
    <message>
        <source>System Proxy</source>
        <translation>系统代理</translation>
    </message>
    <message>
        <source>Use system default proxy</source>
        <translation>使用系统默认代理</translation>
    </message>
    <message>
        <source>Custom Proxy</source>
        <translation>自定义代理</translation>
    </message>
    <message>
        <source>Set the http request proxy to be used</source>
        <translation>设置自定义的代理地址</translation>
    </message>
</context>
<context>
    <name>QuitSavingNotice</name>
    <message>
        <source>Saving recordings</source>
        <translation>正在保存录制</translation>
    </message>
    <message>
        <source>Still being saved: %1. Cadmora closes once they are.</source>
        <translation>仍在保存：%1。保存完成后 Cadmora 将关闭。</translation>
    </message>
</context>
<context>
    <name>RunJournal</name>
    <message numerus="yes">
        <source>%n of its lines cannot be read</source>
        <translation>
            <numerusform>其中 %n 行无法读取</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n of its records could be read only in part</source>
        <translation>
            <numerusform>其中 %n 条记录只能读取一部分</numerusform>
        </translation>
    </message>
    <message>
        <source>%1; it could not be set aside: %2</source>
        <translation>%1；也无法将它移到一旁：%2</translation>
    </message>
</context>
<context>
    <name>SaveNameLimit</name>
    <message>
        <source>This file name is too long for the save folder: it takes %1 bytes, at most %2 can be used</source>
        <translation>此文件名对保存目录来说太长：它占 %1 字节，最多只能使用 %2 字节</translation>
    </message>
    <message>
        <source>This file name is too long for the save folder: it has %1 characters, at most %2 can be used</source>
        <translation>此文件名对保存目录来说太长：它有 %1 个字符，最多只能使用 %2 个</translation>
    </message>
</context>
<context>
    <name>SettingInterface</name>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Personalization</source>
        <translation>个性化</translation>
    </message>
    <message>
        <source>Application theme</source>
        <translation>应用主题</translation>
    </message>
    <message>
        <source>Change the appearance of your application</source>
        <translation>调整你的应用外观</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>浅色</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>深色</translation>
    </message>
    <message>
        <source>Use system setting</source>
        <translation>跟随系统设置</translation>
    </message>
    <message>
        <source>Accent color</source>
        <translation>主题色</translation>
    </message>
    <message>
        <source>Change the accent color of your application</source>
        <translation>调整你的应用的主题色</translation>
    </message>
    <message>
        <source>Sea foam green</source>
        <translation>海沫绿</translation>
    </message>
    <message>
        <source>Interface zoom</source>
        <translation>界面缩放</translation>
    </message>
    <message>
        <source>Change the size of widgets and fonts</source>
        <translation>调整组件和字体的大小</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>Set your preferred language for UI</source>
        <translation>设置界面的首选语言</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Auto reset link</source>
        <translation>自动重置链接</translation>
    </message>
    <message>
        <source>The url and name of line edit will be cleared after download</source>
        <translation>开始下载后将清空输入框中的链接和文件名</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>选择</translation>
    </message>
    <message>
        <source>Software update</source>
        <translation>软件更新</translation>
    </message>
    <message>
        <source>Check for updates when the application starts</source>
        <translation>在应用程序启动时检查更新</translation>
    </message>
    <message>
        <source>The new version will be more stable and have more features</source>
        <translation>新版本将更加稳定并拥有更多功能</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Open help page</source>
        <translation>打开帮助页面</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>Discover new features and learn useful tips about Cadmora</source>
        <translation>发现新功能并了解 Cadmora 的使用技巧</translation>
    </message>
    <message>
        <source>Provide feedback</source>
        <translation>提供反馈</translation>
    </message>
    <message>
        <source>Help us improve Cadmora by providing feedback</source>
        <translation>提供反馈，帮助我们改进 Cadmora</translation>
    </message>
    <message>
        <source>Check update</source>
        <translation>检查更新</translation>
    </message>
    <message>
        <source>Copyright</source>
        <translation>版权所有</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>当前版本</translation>
    </message>
    <message>
        <source>Updated successfully</source>
        <translation>更新成功</translation>
    </message>
    <message>
        <source>Configuration takes effect after restart</source>
        <translation>配置将在重启后生效</translation>
    </message>
    <message>
        <source>Choose N_z3i8ZE-RE</source>
        <translation>选择 N_z3i8ZE-RE</translation>
    </message>
    <message>
        <source>Choose ffmpeg</source>
        <translation>选择 ffmpeg</translation>
    </message>
</context>
<context>
    <name>SkippedLinesBar</name>
    <message>
        <source>Line skipped in %1</source>
        <translation>已跳过 %1 中的一行</translation>
    </message>
    <message>
        <source>Lines skipped in %1</source>
        <translation>已跳过 %1 中的多行</translation>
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
        <translation>%1：没有可用的文件名或地址</translation>
    </message>
    <message>
        <source>%1: a file name too long for the save folder (at most %2 bytes)</source>
        <translation>%1：文件名超出保存目录的长度上限（最多 %2 字节）</translation>
    </message>
    <message>
        <source>%1: a file name too long for the save folder (at most %2 characters)</source>
        <translation>%1：文件名超出保存目录的长度上限（最多 %2 个字符）</translation>
    </message>
</context>
<context>
    <name>StartUpErrorDialog</name>
    <message>
        <source>Cadmora cannot start</source>
        <translation>Cadmora 无法启动</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>The task database %1 cannot be opened: %2.</source>
        <translation>无法打开任务数据库 %1：%2。</translation>
    </message>
    <message>
        <source>The data folder %1 cannot be created: %2.</source>
        <translation>无法创建数据文件夹 %1：%2。</translation>
    </message>
    <message>
        <source>The data folder %1 cannot be written: %2.</source>
        <translation>无法写入数据文件夹 %1：%2。</translation>
    </message>
    <message>
        <source>Cadmora cannot tell whether another copy of it is running: %1 cannot be made: %2.</source>
        <translation>Cadmora 无法判断是否已有另一个副本在运行：无法创建 %1：%2。</translation>
    </message>
    <message>
        <source>nothing listens there</source>
        <translation>该处没有程序在监听</translation>
    </message>
    <message>
        <source>the connection was refused</source>
        <translation>连接被拒绝</translation>
    </message>
    <message>
        <source>it took no message within a second</source>
        <translation>它在一秒内没有接收消息</translation>
    </message>
    <message>
        <source>Another copy of Cadmora is running but does not answer at %1: %2. Start Cadmora again once that copy has started, or end it first.</source>
        <translation>另一个 Cadmora 副本正在运行，但在 %1 没有应答：%2。请等该副本启动完成后再启动 Cadmora，或先结束它。</translation>
    </message>
</context>
<context>
    <name>SuccessTaskCard</name>
    <message>
        <source>Restart</source>
        <translation>重新下载</translation>
    </message>
    <message>
        <source>Show in folder</source>
        <translation>在文件夹中显示</translation>
    </message>
    <message>
        <source>Remove task</source>
        <translation>删除任务</translation>
    </message>
    <message>
        <source>Open failed</source>
        <translation>打开失败</translation>
    </message>
    <message>
        <source>Video file have been deleted</source>
        <translation>视频文件已被删除</translation>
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
        <translation>显示面板</translation>
    </message>
</context>
<context>
    <name>TaskCardView</name>
    <message>
        <source>Are you sure to delete these selected tasks?</source>
        <translation>确定要删除选中的任务吗？</translation>
    </message>
</context>
<context>
    <name>TaskCommandBarView</name>
    <message>
        <source>Restart</source>
        <translation>重新下载</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>全选</translation>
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
        <translation>任务失败</translation>
    </message>
    <message numerus="yes">
        <source>%n downloads failed. The last one: %1</source>
        <translation>
            <numerusform>%n 个下载任务失败。最后一个：%1</numerusform>
        </translation>
    </message>
    <message>
        <source>Show failed tasks</source>
        <translation>查看失败的任务</translation>
    </message>
</context>
<context>
    <name>TaskInterface</name>
    <message>
        <source>Task</source>
        <translation>任务</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>正在下载</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>已完成</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>已失败</translation>
    </message>
    <message>
        <source>Currently no download tasks</source>
        <translation>暂无下载任务</translation>
    </message>
    <message>
        <source>Task failed</source>
        <translation>任务失败</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>查看</translation>
    </message>
    <message>
        <source>Task created</source>
        <translation>任务已创建</translation>
    </message>
    <message>
        <source>Please check the download task</source>
        <translation>请查看下载任务</translation>
    </message>
    <message>
        <source>Please check the error log</source>
        <translation>请查看错误日志</translation>
    </message>
    <message>
        <source>Task kept</source>
        <translation>任务已保留</translation>
    </message>
    <message>
        <source>&quot;%1&quot; finished while you were asked and was kept</source>
        <translation>&quot;%1&quot;在询问期间已完成，已保留</translation>
    </message>
    <message>
        <source>The task history is waiting for the database</source>
        <translation>任务记录正在等待数据库</translation>
    </message>
    <message>
        <source>The task history cannot be read (%1)</source>
        <translation>无法读取任务记录（%1）</translation>
    </message>
    <message>
        <source>Task history incomplete</source>
        <translation>任务记录不完整</translation>
    </message>
    <message>
        <source>Some finished tasks could not be read from the database (%1), so this list is not complete. It is read again each time you show it.</source>
        <translation>部分已完成的任务无法从数据库读取（%1），因此此列表并不完整。每次显示此列表时都会重新读取。</translation>
    </message>
    <message>
        <source>Some failed tasks could not be read from the database (%1), so this list is not complete. It is read again each time you show it.</source>
        <translation>部分失败的任务无法从数据库读取（%1），因此此列表并不完整。每次显示此列表时都会重新读取。</translation>
    </message>
</context>
<context>
    <name>UnreadableJournalBar</name>
    <message>
        <source>Record of downloads unreadable</source>
        <translation>下载记录无法读取</translation>
    </message>
    <message>
        <source>The record of the downloads that ran when the program last ended, %1, could not be read (%2). It stays as it is and is read again at the next start.</source>
        <translation>程序上次结束时正在运行的下载的记录 %1 无法读取（%2）。它保持原样，下次启动时将再次读取。</translation>
    </message>
    <message>
        <source>Part of the record of the downloads that ran when the program last ended, %1, could not be read (%2). The downloads it could be read for were kept; the file as it was is kept at %3.</source>
        <translation>程序上次结束时正在运行的下载的记录 %1 有一部分无法读取（%2）。能读取到的下载已保留；文件的原样副本保存在 %3。</translation>
    </message>
    <message>
        <source>The record of the downloads that ran when the program last ended, %1, could not be read (%2): they are missing from the lists. The file was moved to %3.</source>
        <translation>程序上次结束时正在运行的下载的记录 %1 无法读取（%2）：这些下载未出现在列表中。该文件已移至 %3。</translation>
    </message>
</context>
<context>
    <name>UntoldDownloadingTaskCard</name>
    <message>
        <source>Waiting for the downloader</source>
        <translation>等待下载器</translation>
    </message>
    <message>
        <source>Show in folder</source>
        <translation>在文件夹中显示</translation>
    </message>
    <message>
        <source>Remove task</source>
        <translation>删除任务</translation>
    </message>
</context>
<context>
    <name>VODDownloadingTaskCard</name>
    <message>
        <source>Show in folder</source>
        <translation>在文件夹中显示</translation>
    </message>
    <message>
        <source>Remove task</source>
        <translation>删除任务</translation>
    </message>
</context>
<context>
    <name>Z3I8ZEInfoCard</name>
    <message>
        <source>D3O8 Downloader</source>
        <translation>D3O8 下载器</translation>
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
        <translation>更新时间</translation>
    </message>
    <message>
        <source>Cross-Platform, modern and powerful stream downloader for MPD/D3O8/ISM. Supports regular AES-128-CBC decryption, multi threading and custom request headers.</source>
        <translation>跨平台、现代且功能强大的 MPD/D3O8/ISM 流媒体下载器。支持常规 AES-128-CBC 解密、多线程下载和自定义请求头。</translation>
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
        <translation>保存的视频为空（0 字节），磁盘可能已满</translation>
    </message>
    <message>
        <source>download failed</source>
        <translation>下载失败</translation>
    </message>
    <message>
        <source>both &quot;%1&quot; and &quot;%2&quot; were written while it ran, and which one it saved cannot be told: both are kept</source>
        <translation>运行期间写入了&quot;%1&quot;和&quot;%2&quot;两个文件，无法判断它保存的是哪一个：两个都已保留</translation>
    </message>
    <message>
        <source>the downloader ended with status %1 and saved no video</source>
        <translation>下载器以状态 %1 结束，未保存视频</translation>
    </message>
    <message>
        <source>the downloader ended with status %1: %2</source>
        <translation>下载器以状态 %1 结束：%2</translation>
    </message>
    <message>
        <source>the downloader was ended by signal %1 (SIG%2)</source>
        <translation>下载器被信号 %1（SIG%2）终止</translation>
    </message>
    <message>
        <source>the downloader was ended by signal %1</source>
        <translation>下载器被信号 %1 终止</translation>
    </message>
    <message>
        <source>&quot;%1&quot; finished, though the downloader ended with status %2</source>
        <translation>&quot;%1&quot;已完成，但下载器以状态 %2 结束</translation>
    </message>
    <message>
        <source>the program was closed while the download ran</source>
        <translation>下载进行时程序已关闭</translation>
    </message>
    <message>
        <source>the program ended while the download ran</source>
        <translation>下载进行时程序已结束</translation>
    </message>
    <message>
        <source>the recording was stopped before any video was saved</source>
        <translation>录制在保存任何视频之前已停止</translation>
    </message>
    <message>
        <source>&quot;%1&quot; finished when the program was closed before the recording had ended: its video holds what was recorded until then</source>
        <translation>&quot;%1&quot;已完成：录制结束前程序已关闭，视频中保存了此前录制的内容</translation>
    </message>
    <message>
        <source>&quot;%1&quot; finished when the program ended during the recording: its video holds what was recorded until then</source>
        <translation>&quot;%1&quot;已完成：录制期间程序已结束，视频中保存了此前录制的内容</translation>
    </message>
    <message>
        <source>the program was closed before the recording was saved; what was recorded stays in its folder</source>
        <translation>录制保存完成前程序已关闭；已录制的内容保留在其文件夹中</translation>
    </message>
    <message>
        <source>the disk is full, and the saved video cannot be played: %1</source>
        <translation>磁盘已满，保存的视频无法播放：%1</translation>
    </message>
    <message>
        <source>the saved video cannot be played: %1</source>
        <translation>保存的视频无法播放：%1</translation>
    </message>
</context>
</TS>
